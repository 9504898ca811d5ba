#pragma once

#include <cstdio>
#include <span>
#include <string>
#include <string_view>

#include "cli/cli_command.h"
#include "cli/device_session.h"
#include "cli/progress_printer.h"

namespace oberin::cli {

// The commands that talk to the unit. They chain with "--" into one session on one unit:
//   oberin-dspctl --simulate restore A.wpf -- backup B.wpf -- call Get_Mute
// A part after "--" that names no device command continues the `call` before it (`call A --
// B`). Every step is checked first (its arguments, the file a restore sends): a usage error
// exits 2 and a file that cannot be restored exits 1, both before the unit is opened. The steps
// then run in order; the first that fails ends the chain with its exit code.
bool isDeviceCommand(std::string_view name);

struct ChainOutput {
    std::FILE* out;
    std::FILE* err;
    ProgressStyle progress;
};

// The chain that starts with device command `first` and its arguments `args`, on `session`.
int runDeviceChainOn(DeviceSession& session, std::string_view first,
                     std::span<const std::string> args, const ChainOutput& io);

// The same on the unit the options name, printing to standard output and error.
int runDeviceChain(const GlobalOptions& options, std::string_view first,
                   std::span<const std::string> args);

// The entries of the device commands in the tool's command list.
int runInfo(const GlobalOptions& options, std::span<const std::string> args);
int runCall(const GlobalOptions& options, std::span<const std::string> args);
int runBackup(const GlobalOptions& options, std::span<const std::string> args);
int runRestore(const GlobalOptions& options, std::span<const std::string> args);
int runUpgrade(const GlobalOptions& options, std::span<const std::string> args);

}  // namespace oberin::cli
