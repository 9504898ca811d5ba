#include "cli/interchange_commands.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

#include "cli/language_texts.h"
#include "cli/profile_files.h"
#include "formats/profile_file.h"
#include "formats/tune_export.h"
#include "formats/tune_import.h"
#include "model/atomic_file.h"

namespace oberin::cli {
namespace {

// The names the tool takes for each form, "apo" being what users of PC equalizers call it.
struct FormatName {
    std::string_view name;
    ExportFormat format;
};
constexpr std::array<FormatName, 4> kFormatNames{{{"filters", ExportFormat::FilterText},
                                                  {"apo", ExportFormat::FilterText},
                                                  {"biquad", ExportFormat::BiquadText},
                                                  {"yaml", ExportFormat::PipelineYaml}}};

std::optional<ExportFormat> formatNamed(std::string_view name) {
    for (const FormatName& f : kFormatNames) {
        if (f.name == name) {
            return f.format;
        }
    }
    return std::nullopt;
}

// The options the two commands share, and the files they name.
struct Arguments {
    std::optional<ExportFormat> format;
    std::optional<int> channel;  // 0-5
    std::optional<double> limitDb;
    std::string output;
    bool named = false;
    std::vector<std::string> files;
};

template <typename T>
bool parseNumber(const std::string& text, T& out) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

std::optional<Arguments> parse(std::span<const std::string> args) {
    Arguments a;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const bool hasValue = i + 1 < args.size();
        if (arg == "--named") {
            a.named = true;
        } else if (arg == "--format" && hasValue) {
            a.format = formatNamed(args[++i]);
            if (!a.format) {
                std::fprintf(stderr, "--format takes filters (or apo), biquad or yaml\n");
                return std::nullopt;
            }
        } else if (arg == "--channel" && hasValue) {
            int n = 0;
            if (!parseNumber(args[++i], n) || n < 1 || n > kOutputChannels) {
                std::fprintf(stderr, "--channel takes an output from 1 to %d\n", kOutputChannels);
                return std::nullopt;
            }
            a.channel = n - 1;
        } else if (arg == "--limit" && hasValue) {
            double db = 0;
            if (!parseNumber(args[++i], db) || !(db > 0) || db > 60) {
                std::fprintf(stderr, "--limit takes a deviation in dB above 0\n");
                return std::nullopt;
            }
            a.limitDb = db;
        } else if (arg == "-o" && hasValue) {
            a.output = args[++i];
        } else if (!arg.empty() && arg[0] == '-') {
            return std::nullopt;
        } else {
            a.files.push_back(arg);
        }
    }
    return a;
}

}  // namespace

int runExport(const GlobalOptions&, std::span<const std::string> args) {
    const auto a = parse(args);
    if (!a || !a->format || a->files.size() != 1 || a->limitDb) {
        return kExitUsage;
    }
    const auto profile = readProfile(a->files[0], "export", stderr);
    if (!profile) {
        return kExitRefusedFile;
    }
    ExportRequest request{*a->format, {}, a->named};
    for (int c = 0; c < kOutputChannels; ++c) {
        if (!a->channel || *a->channel == c) {
            request.channels.push_back(c);
        }
    }
    const ExportedText out = exportTune(profile->data->live, request);
    if (!out.error.empty()) {
        std::fprintf(stderr, "export: %s: %s\n", a->files[0].c_str(), out.error.c_str());
        return kExitFailed;
    }
    if (*a->format == ExportFormat::FilterText) {
        std::fprintf(stderr, "export: largest deviation from the unit's curve %.3f dB\n",
                     out.worstDeviationDb);
    }
    if (a->output.empty()) {
        std::fputs(out.text.c_str(), stdout);
        return kExitOk;
    }
    if (!writeFileAtomically(a->output, out.text)) {
        std::fprintf(stderr, "export: %s: %s\n", a->output.c_str(),
                     keyMessage(profileMessageKey(ProfileResult::CreateError)).c_str());
        return kExitFailed;
    }
    return kExitOk;
}

int runImport(const GlobalOptions&, std::span<const std::string> args) {
    const auto a = parse(args);
    if (!a || a->files.size() != 2 || !a->channel || a->named || !a->output.empty()) {
        return kExitUsage;
    }
    constexpr double kDefaultLimitDb = 0.5;
    const std::string& filters = a->files[0];
    const std::string& into = a->files[1];
    auto profile = readProfile(into, "import", stderr);
    if (!profile) {
        return kExitRefusedFile;
    }
    std::string error;
    const auto items =
        readImportItems(filters, a->format.value_or(filterFileForm(filters)), *a->channel, error);
    if (!items) {
        std::fprintf(stderr, "import: %s: %s\n", filters.c_str(), error.c_str());
        return kExitRefusedFile;
    }
    const double limit = a->limitDb.value_or(kDefaultLimitDb);
    const ImportPlan plan = planImport(profile->data->live, *a->channel, *items, limit);
    for (const ImportRow& row : plan.rows) {
        if (row.refused) {
            std::printf("%s: refused: %s\n", row.what.c_str(), englishOf(row.reason).c_str());
        } else {
            std::printf("%s -> %s (%.3f dB)\n", row.what.c_str(), englishOf(row.became).c_str(),
                        row.worstDb);
        }
    }
    std::printf("largest deviation from the file's filters: %.3f dB\n", plan.worstDb);
    if (plan.rows.empty()) {
        std::fprintf(stderr, "import: %s holds no filter for channel %d\n", filters.c_str(),
                     *a->channel + 1);
        return kExitFailed;
    }
    if (plan.accepted > 0) {
        profile->data->live = *plan.result;
        const EqualizerData& d = *profile->data;
        const ProfileResult written =
            profile->whole ? writeWholeFile(d.live, d.storedScenes, d.sceneNames, into)
                           : writeSceneFile(d.live, into);
        if (written != ProfileResult::SaveOk) {
            std::fprintf(stderr, "import: %s: %s\n", into.c_str(),
                         keyMessage(profileMessageKey(written)).c_str());
            return kExitFailed;
        }
    }
    return plan.accepted == static_cast<int>(plan.rows.size()) ? kExitOk : kExitFailed;
}

}  // namespace oberin::cli
