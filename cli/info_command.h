#pragma once

#include <cstdio>
#include <span>
#include <string>

#include "cli/cli_command.h"
#include "cli/device_session.h"

namespace oberin::cli {

// `info`: opens the unit, announces the PC, performs the handshake, asks for the flash and
// bootloader versions, prints the identity and leaves with PC_Connect(0). 0 on success; 1 with
// a one-line reason when there is no unit, no or a refused handshake, or another model.
int runInfo(const GlobalOptions& options, std::span<const std::string> args);

// The same on a given session, printing to `out` and `err`.
int runInfoOn(DeviceSession& session, std::FILE* out, std::FILE* err);

}  // namespace oberin::cli
