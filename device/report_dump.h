#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace oberin {

// The bytes of a report as the debug log shows them, each as "%02x ". The payload of a frame
// that carries the device password (group 3, item 13: the written password and the unit's
// password report) is shown as "** " per byte, so the log never holds the secret, not even in
// hexadecimal. Frames are found by their sync bytes within the report.
std::string reportDump(std::span<const std::uint8_t> bytes);

}  // namespace oberin
