#pragma once

#include <cstdio>
#include <span>
#include <string>

#include "cli/cli_command.h"
#include "cli/device_session.h"

namespace oberin::cli {

// `info` on an open unit: announces the PC, performs the handshake, asks for the flash and
// bootloader versions and prints the identity. 0 on success; 1 with a one-line reason when
// there is no, or a refused, handshake, or another model.
int showIdentity(DeviceSession& session, std::FILE* out, std::FILE* err);

// `info` alone on a session: opens the unit, shows its identity and leaves with
// PC_Connect(0). 1 also when there is no unit.
int runInfoOn(DeviceSession& session, std::FILE* out, std::FILE* err);

}  // namespace oberin::cli
