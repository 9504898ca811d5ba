#pragma once

#include <span>
#include <string>

#include "cli/cli_command.h"

namespace oberin::cli {

// Profile file commands; none of them needs a unit.
// new FILE: writes the default profile (.spf one scene, .wpf the whole unit).
int runNewProfile(const GlobalOptions& options, std::span<const std::string> args);
// check FILE: reads a .spf or .wpf and prints "ok" or the message key of the failure; a file
// holding values outside the unit's limits exits 1 with a line on stderr for each value.
int runCheckProfile(const GlobalOptions& options, std::span<const std::string> args);
// curves FILE.spf [--repeat N] [--complex] [--sum LIST]: the six channel curves of a scene file
// as CSV, with their phase and group delay, or the complex sum of some of them.
int runCurves(const GlobalOptions& options, std::span<const std::string> args);

}  // namespace oberin::cli
