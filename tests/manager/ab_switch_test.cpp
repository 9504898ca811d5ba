// A/B between two snapshots through the manager against the simulated unit: a switch sends
// only the writes for what differs, matches B's loudness to A's through the main volume, and is
// one step of the history.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "response/tune_loudness.h"
#include "tests/manager/manager_fixture.h"

namespace oberin::test {
namespace {

using Slot = TuneSnapshots::Slot;

int count(const std::vector<std::string>& frames, const std::string& prefix) {
    return static_cast<int>(std::count_if(frames.begin(), frames.end(), [&](const std::string& f) {
        return f.rfind(prefix, 0) == 0;
    }));
}

TEST(AbSwitchTest, ASwitchSendsWhatDiffersAndMatchesLoudness) {
    ManagerFixture f;
    EqualizerManager& m = *f.manager;
    f.type("eq_gain_0", "1", 0);  // the EQ plays in both tunes
    f.sent();
    m.snapshots().assign(Slot::A, m.snapshots().take("flat", m.data().live));
    for (int b = 12; b < 22; ++b) {
        f.type("eq_gain_" + std::to_string(b), "6", b);
    }
    m.snapshots().assign(Slot::B, m.snapshots().take("bright", m.data().live));
    f.sent();

    const auto a = m.playSnapshot(Slot::A, true);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->offsetDb, 0);
    std::vector<std::string> frames = f.sent();
    EXPECT_EQ(count(frames, "EQ_Ctrl"), 10) << ::testing::PrintToString(frames);
    EXPECT_EQ(frames.size(), 10u) << ::testing::PrintToString(frames);

    const auto b = m.playSnapshot(Slot::B, true);
    ASSERT_TRUE(b);
    const int matched =
        matchedMainVolume(*m.snapshots().in(Slot::A)->tune, *m.snapshots().in(Slot::B)->tune);
    EXPECT_LT(b->offsetDb, 0);  // the brighter tune plays quieter
    EXPECT_EQ(b->mainVolume, matched);
    EXPECT_EQ(m.data().live.mainVolume, matched);
    frames = f.sent();
    EXPECT_EQ(count(frames, "EQ_Ctrl"), 10) << ::testing::PrintToString(frames);
    EXPECT_EQ(frames.size(), 11u) << ::testing::PrintToString(frames);  // and the main volume
    EXPECT_EQ(f.unit->state().settings.scenes[0].mainVolumeDb, matched);

    // Each switch is a step: undo plays A again, at A's own volume.
    ASSERT_TRUE(m.undo());
    f.sent();
    EXPECT_EQ(m.data().live.bands[0][15].gain, 0.0f);
    EXPECT_EQ(m.data().live.mainVolume, m.snapshots().in(Slot::A)->tune->mainVolume);
    EXPECT_FALSE(m.playSnapshot(Slot::B, false)->offsetDb);
}

// A button that changes many values names its step; a click that changes one value is named
// by it.
TEST(HistoryLabelTest, ManyValuesByTheButtonOneByTheValue) {
    ManagerFixture f;
    f.type("eq_gain_3", "2", 3);
    f.type("eq_gain_5", "-2", 5);
    f.controls.setText("btn_reset_eq", "Reset EQ");
    f.prompt.answers = {true};
    f.notify(notify::kClick, "btn_reset_eq", -1);
    EXPECT_EQ(f.manager->history().undoLabel(), "Reset EQ");
    f.manager->undo();
    EXPECT_EQ(f.manager->history().undoLabel(), "CH1 ${limit_band} 6 ${limit_band_gain}");
}

TEST(AbSwitchTest, AnEmptySlotPlaysNothing) {
    ManagerFixture f;
    EXPECT_FALSE(f.manager->playSnapshot(Slot::B, true));
    EXPECT_FALSE(f.manager->history().canUndo());
}

}  // namespace
}  // namespace oberin::test
