#include "cli/profile_commands.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

#include "cli/curve_rows.h"
#include "cli/language_texts.h"
#include "cli/profile_files.h"
#include "cli/value_warnings.h"
#include "formats/profile_file.h"
#include "model/equalizer_data.h"
#include "response/channel_response.h"

namespace oberin::cli {
namespace {

// The kind of the single FILE argument; None (bad usage) for another count or extension.
ProfileKind singleFileKind(std::span<const std::string> args) {
    return args.size() == 1 ? kindOf(args[0]) : ProfileKind::None;
}

// The exit code of a file operation: 0 when it gave `success`, else 1 with the message, which
// names the file and goes to standard error, so that a script's output holds results only.
int finish(const char* command, const std::string& file, ProfileResult result,
           ProfileResult success) {
    if (result != success) {
        std::fprintf(stderr, "%s: %s: %s\n", command, file.c_str(),
                     keyMessage(profileMessageKey(result)).c_str());
        return kExitFailed;
    }
    return kExitOk;
}

}  // namespace

int runNewProfile(const GlobalOptions&, std::span<const std::string> args) {
    const ProfileKind kind = singleFileKind(args);
    if (kind == ProfileKind::None) {
        return kExitUsage;
    }
    const auto data = std::make_unique<EqualizerData>();
    return finish("new", args[0],
                  kind == ProfileKind::Scene
                      ? writeSceneFile(data->live, args[0])
                      : writeWholeFile(data->live, data->storedScenes, data->sceneNames, args[0]),
                  ProfileResult::SaveOk);
}

int runCheckProfile(const GlobalOptions&, std::span<const std::string> args) {
    const ProfileKind kind = singleFileKind(args);
    if (kind == ProfileKind::None) {
        return kExitUsage;
    }
    const auto data = std::make_unique<EqualizerData>();
    std::vector<ValueWarning> held;
    const bool whole = kind == ProfileKind::Whole;
    const int rc = finish(
        "check", args[0],
        whole ? readWholeFile(args[0], *data, &held) : readSceneFile(args[0], data->live, &held),
        ProfileResult::Ok);
    if (rc != 0) {
        return rc;
    }
    // A file with values outside the unit's limits loads, held at the nearest legal values, but
    // does not pass the check.
    if (!held.empty()) {
        printWarnings(stderr, args[0], held, whole);
        return kExitFailed;
    }
    std::printf("ok\n");
    return kExitOk;
}

int runCurves(const GlobalOptions&, std::span<const std::string> args) {
    const std::optional<CurveOptions> options = parseCurveOptions(args);
    if (!options) {
        return kExitUsage;
    }
    if (!options->error.empty()) {
        std::fprintf(stderr, "%s\n", options->error.c_str());
        return kExitUsage;
    }
    const auto profile = std::make_unique<SceneProfile>();
    if (const int rc = finish("curves", options->file, readSceneFile(options->file, *profile),
                              ProfileResult::Ok);
        rc != 0) {
        return rc;
    }
    for (long r = 0; r < options->repeat; ++r) {
        for (int c = 0; c < kOutputChannels; ++c) {
            ComputeChannelResponse(*profile, c, profile->channels[c].bypass == 1);
        }
    }
    printCurves(stdout, *profile, *options);
    return 0;
}

}  // namespace oberin::cli
