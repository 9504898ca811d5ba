#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "device/frame.h"

namespace oberin::sim {

// A frame as the simulated unit sees it.
struct SimFrame {
    std::uint8_t mcmd = 0;
    std::uint8_t subcmd = 0;
    std::uint8_t optype = 0;
    std::vector<std::uint8_t> payload;
};

using InputReport = std::array<std::uint8_t, kInputReportSize>;

// The unit's own reading of an output report: one frame, starting at the first sync bytes
// after the report id, with a LEN that fits the report and a matching checksum. nullopt for
// anything else (the unit ignores such a report).
std::optional<SimFrame> parseOutputReport(std::span<const std::uint8_t> report);

// The input report carrying one frame from the unit, zero after CHK.
InputReport buildInputReport(const SimFrame& frame);

}  // namespace oberin::sim
