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

// What a command returns. The tool exits 0 on success, 1 when the operation failed and 2 when
// it was asked wrongly: a usage mistake, after which the usage text is printed, or a file that
// its check refused before anything was sent, whose sentence says what is wrong, so the usage
// text would only bury it.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1;
inline constexpr int kExitUsage = 2;
inline constexpr int kExitRefusedFile = 3;  // leaves the tool as 2

constexpr int processExitCode(int rc) {
    return rc == kExitRefusedFile ? kExitUsage : rc;
}

// One sub-command of oberin-dspctl. `run` gets the arguments after the command name and returns
// one of the codes above.
struct CliCommand {
    std::string_view name;
    std::string_view usage;  // the arguments, as shown by the usage text
    int (*run)(const GlobalOptions& options, std::span<const std::string> args);
};

}  // namespace oberin::cli
