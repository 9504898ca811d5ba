#pragma once

#include <memory>

#include "device/hid_transport.h"

namespace oberin::sim {

// The transport chosen once at start: a fresh simulated unit (default timing) for --simulate,
// otherwise the real unit through hidapi.
std::unique_ptr<HidTransport> selectTransport(bool simulate);

}  // namespace oberin::sim
