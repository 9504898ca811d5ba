#include "cli/device_chain.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "cli/call_command.h"
#include "cli/command_chain.h"
#include "cli/info_command.h"
#include "cli/language_texts.h"
#include "cli/transfer_commands.h"
#include "cli/upgrade_command.h"
#include "cli/value_warnings.h"
#include "formats/profile_file.h"
#include "model/atomic_file.h"
#include "model/speaker_protection.h"
#include "model/unit_steps.h"

namespace oberin::cli {
namespace {

constexpr std::array<std::string_view, 5> kDeviceCommands = {"info", "call", "backup", "restore",
                                                             "upgrade"};

struct Step {
    std::string name;
    std::vector<std::string> args;
};

// The chain's steps, or nullopt with the reason in `error`.
std::optional<std::vector<Step>> groupSteps(std::string_view first,
                                            std::span<const std::string> args, std::string& error) {
    std::vector<std::string> words{std::string(first)};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<Step> steps;
    for (const auto part : splitAtSeparators(words)) {
        if (!part.empty() && isDeviceCommand(part[0])) {
            steps.push_back({part[0], {part.begin() + 1, part.end()}});
        } else if (!steps.empty() && steps.back().name == "call") {
            // The next call of `call`'s own chain; `call` checks it.
            steps.back().args.emplace_back("--");
            steps.back().args.insert(steps.back().args.end(), part.begin(), part.end());
        } else {
            error = part.empty()
                        ? "a device command is missing after '--'"
                        : "'" + part[0] +
                              "' is no device command (info, call, backup, restore, upgrade)";
            return std::nullopt;
        }
    }
    return steps;
}

// The single FILE.wpf of a backup or restore; nullopt, with a sentence, for anything else.
std::optional<std::filesystem::path> wholeFileArgument(const Step& step, std::FILE* err) {
    if (step.args.size() != 1) {
        std::fprintf(err, "%s takes one argument, FILE.wpf\n", step.name.c_str());
        return std::nullopt;
    }
    std::filesystem::path path(step.args[0]);
    std::string ext = path.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (ext != ".wpf") {
        std::fprintf(err, "%s: %s: the file name must end in .wpf\n", step.name.c_str(),
                     path.string().c_str());
        return std::nullopt;
    }
    return path;
}

// Lets a restore leave tweeters and midranges without their high-pass.
constexpr std::string_view kForce = "--force";

// Whether the file may go into the unit: one that leaves an output unprotected is refused with
// the warning unless forced (and then still warned about).
bool restoreAllowed(const EqualizerData& data, bool force, std::FILE* err) {
    const auto unprotected = unprotectedOutputs(data.live);
    if (unprotected.empty()) {
        return true;
    }
    std::fprintf(err, "restore: %s\n", englishOf(unprotectedWarning(unprotected)).c_str());
    if (!force) {
        std::fprintf(err, "restore: refused; give %.*s to restore it all the same\n",
                     static_cast<int>(kForce.size()), kForce.data());
    }
    return force;
}

using StepRun = std::function<int(DeviceSession&, const ChainOutput&)>;

struct Prepared {
    int rc = 0;  // 0, or the exit code of a step that cannot run
    StepRun run;
    bool announces = false;  // the step announces the PC, so the session ends with goodbye
};

Prepared prepare(const Step& step, DeviceSession& session, const ChainOutput& io) {
    if (step.name == "call") {
        std::string error;
        auto calls = parseCalls(step.args, session.device.inputChannelCount(), error);
        if (!calls) {
            std::fprintf(io.err, "call: %s\n", error.c_str());
            return {2, {}, false};
        }
        return {0,
                [calls = std::move(*calls)](DeviceSession& s, const ChainOutput& o) {
                    return runCalls(s.device, s.sink, calls, o.out, o.err);
                },
                false};
    }
    if (step.name == "info") {
        if (!step.args.empty()) {
            std::fprintf(io.err, "info takes no arguments\n");
            return {2, {}, false};
        }
        return {
            0, [](DeviceSession& s, const ChainOutput& o) { return showIdentity(s, o.out, o.err); },
            true};
    }
    if (step.name == "upgrade") {
        if (step.args.size() != 1) {
            std::fprintf(io.err, "upgrade takes one argument, the image FILE\n");
            return {2, {}, false};
        }
        // An image that may not travel is refused before the unit is opened.
        const auto image = checkedUpgradeImage(step.args[0], io.err);
        if (!image) {
            return {kExitRefusedFile, {}, false};
        }
        return {0,
                [p = *image](DeviceSession& s, const ChainOutput& o) {
                    return upgradeUnit(s, p, o.out, {o.err, o.progress});
                },
                true};
    }
    Step plain = step;
    const bool force = step.name == "restore" && std::erase(plain.args, kForce) > 0;
    const auto path = wholeFileArgument(plain, io.err);
    if (!path) {
        return {2, {}, false};
    }
    if (step.name == "backup") {
        // Reading the unit takes many seconds: a file that cannot be written is found first.
        if (const std::error_code ec = checkReplaceable(*path)) {
            std::fprintf(io.err, "backup: %s: the file cannot be written (%s)\n",
                         path->string().c_str(), ec.message().c_str());
            return {kExitFailed, {}, false};
        }
        return {0,
                [p = *path](DeviceSession& s, const ChainOutput& o) {
                    return backupUnit(s, p, {o.err, o.progress});
                },
                true};
    }
    // A file that cannot be restored is refused before anything is sent.
    std::shared_ptr<EqualizerData> data = std::make_shared<EqualizerData>();
    std::vector<ValueWarning> held;
    if (const ProfileResult read = readWholeFile(*path, *data, &held); read != ProfileResult::Ok) {
        std::fprintf(io.err, "restore: %s: %s\n", path->string().c_str(),
                     keyMessage(profileMessageKey(read)).c_str());
        return {1, {}, false};
    }
    // Values outside the unit's limits were held at the nearest legal ones: those are sent.
    printWarnings(io.err, "restore: " + path->string(), held, true);
    placeOnUnitSteps(*data);
    if (!restoreAllowed(*data, force, io.err)) {
        return {1, {}, false};
    }
    return {0,
            [data](DeviceSession& s, const ChainOutput& o) {
                return restoreUnit(s, *data, {o.err, o.progress});
            },
            true};
}

}  // namespace

bool isDeviceCommand(std::string_view name) {
    return std::find(kDeviceCommands.begin(), kDeviceCommands.end(), name) != kDeviceCommands.end();
}

int runDeviceChainOn(DeviceSession& session, std::string_view first,
                     std::span<const std::string> args, const ChainOutput& io) {
    std::string error;
    const auto steps = groupSteps(first, args, error);
    if (!steps) {
        std::fprintf(io.err, "%s\n", error.c_str());
        return 2;
    }
    std::vector<StepRun> runs;
    bool announces = false;
    for (const Step& step : *steps) {
        Prepared p = prepare(step, session, io);
        if (p.rc != 0) {
            return p.rc;
        }
        runs.push_back(std::move(p.run));
        announces = announces || p.announces;
    }
    if (session.device.OpenHIDDevice() != DspResult::Ok) {
        printNoUnit(io.err);
        return 1;
    }
    int rc = 0;
    for (const StepRun& run : runs) {
        // Each step sees only the records of its own exchanges.
        session.sink.take();
        rc = run(session, io);
        if (rc != 0) {
            break;
        }
    }
    // Only a session that announced the PC says goodbye: `call` sends only what was asked.
    session.device.CloseHIDDevice(announces);
    return rc;
}

int runDeviceChain(const GlobalOptions& options, std::string_view first,
                   std::span<const std::string> args) {
    DeviceSession session(makeTransport(options));
    return runDeviceChainOn(session, first, args, {stdout, stderr, progressStyleFor(stderr)});
}

int runInfo(const GlobalOptions& options, std::span<const std::string> args) {
    return runDeviceChain(options, "info", args);
}

int runCall(const GlobalOptions& options, std::span<const std::string> args) {
    return runDeviceChain(options, "call", args);
}

int runBackup(const GlobalOptions& options, std::span<const std::string> args) {
    return runDeviceChain(options, "backup", args);
}

int runRestore(const GlobalOptions& options, std::span<const std::string> args) {
    return runDeviceChain(options, "restore", args);
}

int runUpgrade(const GlobalOptions& options, std::span<const std::string> args) {
    return runDeviceChain(options, "upgrade", args);
}

}  // namespace oberin::cli
