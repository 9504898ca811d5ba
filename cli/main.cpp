#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "cli/call_command.h"
#include "cli/cli_command.h"
#include "cli/device_chain.h"
#include "cli/diff_command.h"
#include "cli/interchange_commands.h"
#include "cli/profile_commands.h"
#include "common/build_info.h"
#include "common/debug_log.h"

namespace oberin::cli {
namespace {

int runVersion(const GlobalOptions&, std::span<const std::string> args) {
    if (!args.empty()) {
        return 2;
    }
    std::printf("oberin-dspctl %s\n", kApplicationVersion);
    return 0;
}

// Every sub-command, in the order the usage text lists them.
constexpr std::array kCommands = {
    CliCommand{"version", "", runVersion},
    CliCommand{"info", "", runInfo},
    CliCommand{"call", "NAME [ARG...] [-- NAME [ARG...]]...", runCall},
    CliCommand{"backup", "FILE.wpf", runBackup},
    CliCommand{"restore",
               "FILE.wpf [--force]  (--force: even with tweeters or midranges left "
               "without their high-pass)",
               runRestore},
    CliCommand{"upgrade", "FILE (*MCU_UPG.bin, *FLASH_UPG.bin, *BL_UPG.bin, *UPG_FW.bin)",
               runUpgrade},
    CliCommand{"list", "", runList},
    CliCommand{"new", "FILE.spf|FILE.wpf", runNewProfile},
    CliCommand{"check", "FILE.spf|FILE.wpf", runCheckProfile},
    CliCommand{"curves", "FILE.spf [--repeat N] [--complex] [--sum 0,2]", runCurves},
    CliCommand{"diff", "A B | FILE  (two files, or the unit against FILE; .spf or .wpf)", runDiff},
    CliCommand{"export",
               "--format filters|biquad|yaml [--named] FILE.spf|FILE.wpf [--channel N] [-o OUT]",
               runExport},
    CliCommand{"import",
               "FILTERS INTO.spf|INTO.wpf --channel N [--limit DB] [--format filters|biquad|yaml]",
               runImport},
};

// On standard output when asked for (--help), on standard error after a usage error.
void printUsage(std::FILE* to = stderr) {
    std::fprintf(to, "usage: oberin-dspctl [--simulate] [--log FILE] COMMAND [ARG...]\n");
    std::fprintf(to, "       oberin-dspctl --help\n");
    std::fprintf(to,
                 "device commands (info, call, backup, restore, upgrade) chain with '--' in one "
                 "session:\n  oberin-dspctl --simulate restore A.wpf -- backup B.wpf\n");
    std::fprintf(to, "commands:\n");
    for (const CliCommand& c : kCommands) {
        std::fprintf(to, "  %.*s%s%.*s\n", static_cast<int>(c.name.size()), c.name.data(),
                     c.usage.empty() ? "" : " ", static_cast<int>(c.usage.size()), c.usage.data());
    }
}

}  // namespace
}  // namespace oberin::cli

int main(int argc, char** argv) {
    using namespace oberin::cli;
    GlobalOptions options;
    int i = 1;
    for (; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            printUsage(stdout);
            return 0;
        }
        if (arg == "--simulate") {
            options.simulate = true;
        } else if (arg == "--log" && i + 1 < argc) {
            options.logFile = argv[++i];
        } else if (!arg.empty() && arg[0] == '-') {
            printUsage();
            return 2;
        } else {
            break;
        }
    }
    if (i >= argc) {
        printUsage();
        return 2;
    }
    const std::string name = argv[i];
    const std::vector<std::string> args(argv + i + 1, argv + argc);
    for (const CliCommand& c : kCommands) {
        if (c.name == name) {
            if (!options.logFile.empty()) {
                if (!oberin::debug_log::enable(options.logFile, false)) {
                    std::fprintf(stderr, "cannot write the log file %s\n", options.logFile.c_str());
                    return 1;
                }
            } else {
                // The tool prints its results on standard output, so the log goes to the file only;
                // its own file, so a tuner running in the same folder keeps its "save.log".
                const auto here = std::filesystem::current_path();
                oberin::debug_log::enableFromSwitchFile(here, here, "oberin-dspctl.log", false);
            }
            const int rc = c.run(options, args);
            if (rc == kExitUsage) {
                printUsage();
            }
            return processExitCode(rc);
        }
    }
    printUsage();
    return 2;
}
