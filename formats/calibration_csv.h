#pragma once

#include <cstdint>
#include <string>

#include "response/calibration_results.h"

namespace oberin {

// The curves of the channels in `channelMask` as CSV: a header, then one row per point within
// 20-20000 Hz: channel (1-6), kind ("measured" or "correction"), frequency in Hz and level in
// dB.
std::string calibrationCsv(const CalibrationResults& results, std::uint16_t channelMask);

}  // namespace oberin
