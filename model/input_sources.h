#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "model/audio_constants.h"

namespace oberin {

// One input source: its stored index, the code the unit uses for it in the source-switch
// report, and the item of the source combo that selects it.
struct InputSourceInfo {
    int index;
    int deviceCode;
    std::string_view control;
    bool visible;  // only Bluetooth and high-level analogue are offered
};

inline constexpr std::array<InputSourceInfo, kInputSources> kInputSourceTable = {{
    {0, 0x51, "source_opt", false},
    {1, 0x52, "source_coax", false},
    {2, 0x53, "source_bt", true},
    {3, 0x54, "source_aux", false},
    {4, 0x55, "source_low", false},
    {5, 0x56, "source_hi", true},
    {6, 0x57, "source_dmp", false},
}};

// The combo's item at start-up.
inline constexpr int kInitialSourceItem = 5;

// A code the table does not know selects source 4.
int sourceIndexFromDeviceCode(int deviceCode);

// Number of input channels a source has, hence of routing boxes it shows per output: four for
// the low- and high-level analogue inputs (4 and 5), two for the others.
int sourceInputCount(int source);

// Number of input channels whose mix cells are read back for a source: 2 for Bluetooth (2),
// 4 for high-level analogue (5), none for the others.
int sourceTrimCount(int source);

}  // namespace oberin
