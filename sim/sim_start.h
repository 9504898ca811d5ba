#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace oberin::sim {

class SimUnit;

// How a simulated unit started from the command line differs from a fresh one, so that the
// upgrade paths can be walked by hand: old controller firmware (offered the forced update) or
// a unit in an abnormal state (it refuses its handshake until new controller firmware is in).
struct SimStart {
    std::optional<std::array<std::uint8_t, 2>> firmware;  // controller version: master, slave
    bool abnormal = false;

    void applyTo(SimUnit& unit) const;
};

// "15.0" → {15, 0}: two numbers of 0-255 joined by a point, nothing else.
std::optional<std::array<std::uint8_t, 2>> parseSimFirmwareVersion(std::string_view text);

}  // namespace oberin::sim
