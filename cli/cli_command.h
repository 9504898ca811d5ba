#pragma once

#include <span>
#include <string>
#include <string_view>

namespace oberin::cli {

// Options that apply to every command, taken before the command name.
struct GlobalOptions {
    bool simulate = false;
    std::string logFile;  // empty: the log follows "savelog.ini"
};

// One sub-command of oberin-dspctl. `run` gets the arguments after the command name and returns
// the process exit code (0 success, 1 failure of the operation, 2 bad usage).
struct CliCommand {
    std::string_view name;
    std::string_view usage;  // the arguments, as shown by the usage text
    int (*run)(const GlobalOptions& options, std::span<const std::string> args);
};

}  // namespace oberin::cli
