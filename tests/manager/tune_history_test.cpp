// The history of the tune: steps recorded from any change, undone and redone exactly, a
// gesture as one step, and the bound.
#include "manager/tune_history.h"

#include <gtest/gtest.h>

#include <memory>

namespace oberin {
namespace {

class TuneHistoryTest : public ::testing::Test {
protected:
    TuneHistoryTest() { history.restart(*tune); }

    std::unique_ptr<SceneProfile> tune = std::make_unique<SceneProfile>();
    TuneHistory history{1000};
};

TEST_F(TuneHistoryTest, EachRecordedChangeIsOneStepBackAndForth) {
    const auto start = std::make_unique<SceneProfile>(*tune);
    tune->bands[1][6].gain = -4.0f;
    EXPECT_TRUE(history.record(*tune));
    EXPECT_FALSE(history.record(*tune));  // nothing new
    tune->channels[0].delay = 1.0f;
    tune->channels[1].delay = 1.0f;
    EXPECT_TRUE(history.record(*tune, "${tune_delays}"));
    const auto end = std::make_unique<SceneProfile>(*tune);
    ASSERT_EQ(history.size(), 2u);
    EXPECT_EQ(history.undoLabel(), "${tune_delays}");

    ASSERT_TRUE(history.undo(*tune));
    EXPECT_EQ(history.undoLabel(), "CH2 ${limit_band} 7 ${limit_band_gain}");
    EXPECT_EQ(history.redoLabel(), "${tune_delays}");
    ASSERT_TRUE(history.undo(*tune));
    EXPECT_EQ(*tune, *start);
    EXPECT_FALSE(history.undo(*tune));
    ASSERT_TRUE(history.redo(*tune));
    ASSERT_TRUE(history.redo(*tune));
    EXPECT_EQ(*tune, *end);
    EXPECT_FALSE(history.redo(*tune));
}

TEST(StepLabelTest, AStepIsNamedByWhatTheUserChanged) {
    const auto changed = [](std::initializer_list<TunePlace> places) {
        std::vector<TuneChange> c;
        std::uint16_t at = 0;
        for (const TunePlace& p : places) {
            c.push_back({at++, p, 0, 1});
        }
        return stepLabel(c);
    };
    // The band's gain, not the bypass that follows from it.
    EXPECT_EQ(changed({{TuneItem::EqBypass, 0}, {TuneItem::BandGain, 0, 24}}),
              "CH1 ${limit_band} 25 ${limit_band_gain}");
    EXPECT_EQ(changed({{TuneItem::EqBypass, 2}}), "CH3 ${tune_eq_bypass}");
    EXPECT_EQ(changed({{TuneItem::Delay, 0}, {TuneItem::Delay, 1}}), "${tune_values_changed}: 2");
}

TEST_F(TuneHistoryTest, AChangeNotYetRecordedIsUndoneFirst) {
    tune->mainVolume = -10;
    history.record(*tune);
    tune->mainVolume = -20;  // a path that did not record
    ASSERT_TRUE(history.undo(*tune));
    EXPECT_EQ(tune->mainVolume, -10);
}

TEST_F(TuneHistoryTest, ANewStepAfterAnUndoDropsWhatWasUndone) {
    tune->mainVolume = -10;
    history.record(*tune);
    history.undo(*tune);
    tune->channels[2].mute = 1;
    history.record(*tune);
    EXPECT_FALSE(history.canRedo());
    EXPECT_FALSE(history.redo(*tune));
    EXPECT_EQ(tune->channels[2].mute, 1);
}

TEST_F(TuneHistoryTest, AGestureIsOneStepAndAGestureBackWhereItStartedIsNone) {
    history.beginGesture();
    for (int i = 1; i <= 20; ++i) {
        tune->bands[0][3].gain = static_cast<float>(i) / 2;
        tune->bands[0][3].freq = 40 + i;
        history.record(*tune);
    }
    history.endGesture();
    ASSERT_EQ(history.size(), 1u);
    history.undo(*tune);
    EXPECT_EQ(tune->bands[0][3].gain, 0.0f);
    EXPECT_EQ(tune->bands[0][3].freq, 40);
    history.redo(*tune);
    EXPECT_EQ(tune->bands[0][3].gain, 10.0f);

    history.beginGesture();
    tune->channels[1].gain = -3.0f;
    history.record(*tune);
    tune->channels[1].gain = 0.0f;
    history.record(*tune);
    history.endGesture();
    EXPECT_EQ(history.size(), 1u);
}

TEST(TuneHistoryBoundTest, TheOldestStepsAreDropped) {
    auto tune = std::make_unique<SceneProfile>();
    TuneHistory history(3);
    history.restart(*tune);
    for (int v = 1; v <= 5; ++v) {
        tune->mainVolume = -v;
        history.record(*tune);
    }
    EXPECT_EQ(history.size(), 3u);
    while (history.undo(*tune)) {
    }
    // Back as far as the oldest step kept: before the third change.
    EXPECT_EQ(tune->mainVolume, -2);
}

}  // namespace
}  // namespace oberin
