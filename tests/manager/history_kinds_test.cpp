// Each kind of edit undone and redone through the manager against the simulated unit: undo puts
// the model, every control and the unit back as they were before the edit, and redo as they were
// after it.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "model/tune_values.h"
#include "tests/manager/edit_kinds.h"
#include "tests/manager/manager_fixture.h"

namespace oberin {
namespace {

using test::differences;
using test::readBack;

// The controls whose shown state differs between two looks at the window.
std::vector<std::string> changedControls(const std::map<std::string, std::string>& a,
                                         const std::map<std::string, std::string>& b) {
    std::vector<std::string> out;
    for (const auto& [name, shown] : a) {
        const auto other = b.find(name);
        if (other == b.end() || other->second != shown) {
            out.push_back(name + ": " + shown + " / " +
                          (other == b.end() ? std::string("gone") : other->second));
        }
    }
    return out;
}

struct Look {
    std::unique_ptr<SceneProfile> model;
    std::map<std::string, std::string> controls;
};

Look look(test::ManagerFixture& f) {
    f.sent();
    return {std::make_unique<SceneProfile>(f.manager->data().live), f.controls.shown()};
}

// Model, controls and unit are as `want` saw them.
void expectAsLooked(test::ManagerFixture& f, const Look& want, const char* when) {
    SCOPED_TRACE(when);
    const Look now = look(f);
    const auto values = tuneDifference(*want.model, *now.model);
    EXPECT_TRUE(values.empty()) << tuneChangeText(values.front());
    const auto controls = changedControls(want.controls, now.controls);
    EXPECT_TRUE(controls.empty()) << controls.size() << " controls differ, first " << controls[0];
    const auto unit = differences(*now.model, readBack(f)->live);
    EXPECT_TRUE(unit.empty()) << unit.size() << " unit fields differ, first: " << unit[0];
}

TEST(HistoryOfEachKind, UndoAndRedoPutModelControlsAndUnitBackAsTheyWere) {
    int undone = 0;
    for (const test::EditKind& kind : test::editKinds()) {
        SCOPED_TRACE(kind.name);
        test::ManagerFixture f;
        f.controls.setChecked("btnConnect", true, false);
        test::Rng rng(7);
        // A few steps of each kind, so that the step undone starts from a tuned state.
        for (int round = 0; round < 3; ++round) {
            const Look before = look(f);
            const bool hadStep = f.manager->history().canUndo();
            const std::string lastLabel = f.manager->history().undoLabel();
            kind.make(f, rng);
            const Look after = look(f);
            if (sameTune(*before.model, *after.model)) {
                // Choosing what is shown (a channel, the delay's unit) is no step.
                EXPECT_EQ(f.manager->history().canUndo(), hadStep);
                EXPECT_EQ(f.manager->history().undoLabel(), lastLabel);
                continue;
            }
            ASSERT_TRUE(f.manager->undo());
            expectAsLooked(f, before, "undone");
            ASSERT_TRUE(f.manager->redo());
            expectAsLooked(f, after, "redone");
            ++undone;
        }
    }
    EXPECT_GT(undone, 40);
}

// The unit turning its own volume while connected is a step of its own: undoing the user's
// band edit afterwards leaves the unit's volume alone, and undoing the unit's step sends the
// old volume back.
TEST(HistoryOfEachKind, AValueTheUnitChangedOnItsOwnIsAStepOfItsOwn) {
    test::ManagerFixture f;
    f.controls.setChecked("btnConnect", true, false);
    f.manager->restartHistory();
    const int volume = f.manager->data().live.mainVolume;
    f.manager->onUnitRecord(MainVolumeReport{-20});
    f.type("eq_gain_4", "-3", 4);
    EXPECT_EQ(f.manager->history().undoLabel(), "CH1 ${limit_band} 5 ${limit_band_gain}");

    ASSERT_TRUE(f.manager->undo());
    EXPECT_EQ(f.manager->data().live.mainVolume, -20);
    EXPECT_EQ(f.manager->history().undoLabel(), "${tune_step_unit_report}");
    ASSERT_TRUE(f.manager->undo());
    EXPECT_EQ(f.manager->data().live.mainVolume, volume);
    f.sent();
    EXPECT_EQ(test::readBack(f)->live.mainVolume, volume);

    // While sending is paused (a readback), records are the reader's to record.
    f.device.DisableSend();
    f.manager->onUnitRecord(MainVolumeReport{-30});
    EXPECT_FALSE(f.manager->history().canUndo());
}

}  // namespace
}  // namespace oberin
