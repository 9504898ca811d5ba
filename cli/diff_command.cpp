#include "cli/diff_command.h"

#include <cstdio>
#include <memory>
#include <optional>
#include <vector>

#include "cli/device_session.h"
#include "cli/language_texts.h"
#include "cli/profile_files.h"
#include "cli/transfer_commands.h"
#include "cli/value_warnings.h"
#include "formats/profile_file.h"
#include "model/unit_difference.h"
#include "transfer/unit_readback.h"

namespace oberin::cli {
namespace {

constexpr int kSame = 0;
constexpr int kDifferent = 1;
constexpr int kTrouble = 2;

int listDifference(const std::vector<std::string>& lines, std::FILE* out) {
    for (const std::string& line : lines) {
        std::fprintf(out, "%s\n", englishOf(line).c_str());
    }
    return lines.empty() ? kSame : kDifferent;
}

int compare(const EqualizerData& from, const EqualizerData& to, bool whole, std::FILE* out) {
    return listDifference(whole ? unitDifference(from, to) : sceneDifference(from.live, to.live),
                          out);
}

}  // namespace

int diffWithUnit(DeviceSession& session, const std::string& file, std::FILE* out, std::FILE* err) {
    const auto wanted = readProfile(file, "diff", err);
    if (!wanted) {
        return kExitRefusedFile;
    }
    if (session.device.OpenHIDDevice() != DspResult::Ok) {
        printNoUnit(err);
        return kTrouble;
    }
    // The unit as the file would find it: the whole unit for a .wpf, its live setting for an
    // .spf.
    const auto unit = std::make_unique<EqualizerData>();
    bool read = false;
    if (wanted->whole) {
        read = readUnitInto(session, *unit, "diff", {err, progressStyleFor(err)});
    } else {
        RecordsInto records(session, *unit);
        read = readUnitStatus(session.device) == ReadbackResult::Read;
        printWarnings(err, "diff", records.warnings(), false);
        if (!read) {
            std::fprintf(err, "diff: the unit could not be read\n");
        }
    }
    session.device.CloseHIDDevice(true);
    if (!read) {
        return kTrouble;
    }
    // A restore leaves the unit's input source and subwoofer volume as they are: no difference
    // in them is one the file could mend.
    unit->live.currentSource = wanted->data->live.currentSource;
    unit->live.subVolume = wanted->data->live.subVolume;
    return compare(*unit, *wanted->data, wanted->whole, out);
}

int diffFiles(const std::string& a, const std::string& b, std::FILE* out, std::FILE* err) {
    const auto first = readProfile(a, "diff", err);
    const auto second = first ? readProfile(b, "diff", err) : std::nullopt;
    if (!second) {
        return kExitRefusedFile;
    }
    return compare(*first->data, *second->data, first->whole && second->whole, out);
}

int runDiff(const GlobalOptions& options, std::span<const std::string> args) {
    if (args.size() == 2) {
        return diffFiles(args[0], args[1], stdout, stderr);
    }
    if (args.size() != 1) {
        return kExitUsage;
    }
    DeviceSession session(makeTransport(options));
    return diffWithUnit(session, args[0], stdout, stderr);
}

}  // namespace oberin::cli
