#pragma once

#include <span>
#include <string>

#include "cli/cli_command.h"

namespace oberin::cli {

// export --format filters|biquad|yaml [--named] FILE.spf|FILE.wpf [--channel N] [-o OUT]:
// a profile's live setting in another tool's form, every channel or channel N (1-6), on
// standard output or written atomically to OUT.
int runExport(const GlobalOptions& options, std::span<const std::string> args);

// import FILTERS INTO.spf|INTO.wpf --channel N [--limit DB] [--format filters|biquad|yaml]:
// another tool's filters into channel N of a profile file, one line per filter saying what it
// became or why it was refused. Exit 0 when every filter was taken, 1 when some were refused
// (the others are written), 2 on a usage mistake or a file that cannot be read.
int runImport(const GlobalOptions& options, std::span<const std::string> args);

}  // namespace oberin::cli
