#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "device/protocol.h"
#include "sim/sim_unit.h"

namespace oberin::test {

// Whether the last frame the unit received made its live setting current again (ReadScene from
// 0 to 0), as a backup leaves the unit however it ended.
inline ::testing::AssertionResult lastFrameRecallsTheLiveSetting(const sim::SimUnit& unit) {
    const auto frames = unit.receivedFrames();
    if (frames.empty()) {
        return ::testing::AssertionFailure() << "the unit received nothing";
    }
    const sim::SimFrame& f = frames.back().frame;
    const std::vector<std::uint8_t> payload(f.payload.begin(), f.payload.end());
    if (f.mcmd != kGroupScene || f.subcmd != scene_item::kRead ||
        payload != std::vector<std::uint8_t>{0, 0}) {
        return ::testing::AssertionFailure()
               << "the last frame is group " << int(f.mcmd) << " item " << int(f.subcmd);
    }
    return ::testing::AssertionSuccess();
}

}  // namespace oberin::test
