// Values the unit reports outside their limits: each record's value is held at the nearest
// legal one as it enters the model, and the outcome names it once.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "transfer/unit_records.h"

namespace oberin {
namespace {

struct ReadbackCase {
    UnitRecord record;
    const char* line;  // the warning, in the terms of a whole-unit file
    std::function<double(const EqualizerData&)> held;
    double used;
};

TEST(ReadbackLimits, AValueOutsideItsLimitIsHeldAndNamedOnce) {
    const ReadbackCase cases[] = {
        {MainVolumeReport{20}, "mainVolume: read 20, used 6",
         [](const EqualizerData& d) { return d.live.mainVolume; }, 6},
        {MainMuteReport{7}, "mainVolumeMute: read 7, used 1",
         [](const EqualizerData& d) { return d.live.mainVolumeMute; }, 1},
        {InputThresholdReport{-10}, "currentProfile.inputThreshold: read -10, used -40",
         [](const EqualizerData& d) { return d.live.inputThreshold; }, -40},
        {EqBandReport{0, 1, 4, 1000, 2.0f, 192.0f},
         "currentProfile.channels[1].eqArray[4].eqGain: read 192, used 12",
         [](const EqualizerData& d) { return d.live.bands[1][4].gain; }, 12},
        {EqBandReport{3, 2, 0, 30000, 2.0f, 1.0f},
         "sceneArray[2].channels[2].eqArray[0].freq: read 30000, used 20000",
         [](const EqualizerData& d) { return d.storedScenes[2].bands[2][0].freq; }, 20000},
        {EqBandReport{0, 0, 7, 1000, 25.5f, 1.0f},
         "currentProfile.channels[0].eqArray[7].eqFactor: read 25.5, used 9",
         [](const EqualizerData& d) { return d.live.bands[0][7].q; }, 9},
        {FilterReport{0, 5, 1, 5000, 2, 1, 20000, 12},
         "currentProfile.channels[5].crossover.lp.slope: read 12, used 8",
         [](const EqualizerData& d) { return d.live.channels[5].crossover.lpSlope(); }, 8},
        {DelayReport{0, 3, 40.0f}, "currentProfile.channels[3].delay: read 40, used 15",
         [](const EqualizerData& d) { return d.live.channels[3].delay; }, 15},
        {TrimReport{0, 4, 6.0f}, "currentProfile.channels[4].gain: read 6, used 0",
         [](const EqualizerData& d) { return d.live.channels[4].gain; }, 0},
        {MuteReport{0, 5, 9}, "currentProfile.channels[5].mute: read 9, used 1",
         [](const EqualizerData& d) { return d.live.channels[5].mute; }, 1},
        {PhaseReport{1, 0, 2}, "sceneArray[0].channels[0].phase: read 2, used 1",
         [](const EqualizerData& d) { return d.storedScenes[0].channels[0].phase; }, 1},
        {SpeakerTypeReport{0, 2, 40}, "currentProfile.outputs[2]: read 40, used 24",
         [](const EqualizerData& d) { return d.live.outputs[2]; }, 24},
        {MixReport{0, 5, 3, 0xFF}, "currentProfile.inputs[5][3]: read 255, used 63",
         [](const EqualizerData& d) { return d.live.inputs[5][3]; }, 63},
    };
    for (const ReadbackCase& c : cases) {
        SCOPED_TRACE(c.line);
        auto data = std::make_unique<EqualizerData>();
        const RecordOutcome out = applyRecord(*data, c.record);
        EXPECT_TRUE(out.applied);
        ASSERT_EQ(out.warnings.size(), 1u);
        EXPECT_EQ(warningLine(out.warnings[0], true), c.line);
        EXPECT_EQ(c.held(*data), c.used);
    }
}

TEST(ReadbackLimits, ValuesWithinTheirLimitsGiveNoWarning) {
    auto data = std::make_unique<EqualizerData>();
    for (const UnitRecord& r : {UnitRecord{MainVolumeReport{6}}, UnitRecord{MainVolumeReport{-60}},
                                UnitRecord{EqBandReport{0, 1, 4, 20000, 0.5f, -18.0f}},
                                UnitRecord{DelayReport{0, 3, 15.0f}},
                                UnitRecord{FilterReport{0, 5, 3, 20, 8, 1, 20000, 0}}}) {
        EXPECT_TRUE(applyRecord(*data, r).warnings.empty());
    }
}

}  // namespace
}  // namespace oberin
