#pragma once

#include <cstdio>
#include <span>
#include <string>

#include "cli/cli_command.h"
#include "cli/device_session.h"

namespace oberin::cli {

// diff A B: what B changes against A (two .spf or two .wpf files; an .spf against a .wpf
// compares the live settings). diff FILE: what the file changes against the unit. One line per
// value on standard output; exits 0 when nothing differs, 1 when something does, and 2 when
// the comparison could not be made (a usage mistake, a file that cannot be read, no unit).
int runDiff(const GlobalOptions& options, std::span<const std::string> args);

// The two halves of it, printing to `out` and `err`. The unit's: on `session`, opened and
// closed here.
int diffFiles(const std::string& a, const std::string& b, std::FILE* out, std::FILE* err);
int diffWithUnit(DeviceSession& session, const std::string& file, std::FILE* out, std::FILE* err);

}  // namespace oberin::cli
