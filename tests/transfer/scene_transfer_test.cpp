// Stored scenes on the unit as the scene dialog's jobs handle them: saving the live setting
// under a name, loading a stored scene into the live setting and the model, deleting one; a
// unit that is gone ends each job at once.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>

#include "tests/sim/sim_session.h"
#include "transfer/scene_transfer.h"
#include "transfer/unit_records.h"

namespace oberin {
namespace {

SceneName nameOf(std::u16string_view text) {
    SceneName name{};
    for (std::size_t i = 0; i < text.size() && 2 * i + 1 < name.size(); ++i) {
        name[2 * i] = static_cast<std::uint8_t>(text[i] & 0xFF);
        name[2 * i + 1] = static_cast<std::uint8_t>(text[i] >> 8);
    }
    return name;
}

class SceneTransferTest : public ::testing::Test {
protected:
    // Every record the unit sent since the last call, applied as the window would.
    void applyPosted() {
        for (const UnitRecord& m : session.sink.take()) {
            applyRecord(*model, m);
        }
    }

    sim::SimSession session;
    std::unique_ptr<EqualizerData> model = std::make_unique<EqualizerData>();
};

TEST_F(SceneTransferTest, SavingStoresTheLiveSettingUnderItsNameAndIsAcknowledged) {
    session.unit->updateState([](sim::SimState& s) {
        s.settings.scenes[0].outputs[2].gainDb = -9;
        s.settings.scenes[0].outputs[2].delay = {};
    });
    const SceneName name = nameOf(u"Bass\u00e9 8");
    ASSERT_EQ(saveStoredScene(session.device, 4, name), DspResult::Ok);

    const sim::SimState s = session.unit->state();
    EXPECT_EQ(s.settings.names[3], name);
    EXPECT_EQ(s.settings.scenes[4].outputs[2].gainDb, -9);
    // The unit acknowledges the save, naming the scene.
    bool acknowledged = false;
    for (const UnitRecord& m : session.sink.take()) {
        acknowledged |= m == UnitRecord(SceneSavedReport{4});
    }
    EXPECT_TRUE(acknowledged);
}

TEST_F(SceneTransferTest, LoadingMakesTheStoredSceneLiveAndReadsItBack) {
    session.unit->updateState([](sim::SimState& s) {
        s.settings.scenes[7].outputs[1].gainDb = -14;
        s.settings.scenes[7].outputs[5].speakerType = 0;
        s.settings.scenes[7].outputs[5].phase = 1;
    });
    session.sink.take();
    ASSERT_EQ(loadStoredScene(session.device, 7), ReadbackResult::Read);
    applyPosted();

    EXPECT_EQ(session.unit->state().settings.scenes[0].outputs[1].gainDb, -14);
    EXPECT_FLOAT_EQ(model->live.channels[1].gain, -14.0f);
    EXPECT_EQ(model->live.outputs[5], 0);
    EXPECT_EQ(model->live.channels[5].phase, 1);
    // The stored scene itself is untouched by loading it.
    EXPECT_EQ(session.unit->state().settings.scenes[7].outputs[1].gainDb, -14);
}

TEST_F(SceneTransferTest, DeletingErasesTheSceneAndItsName) {
    ASSERT_EQ(saveStoredScene(session.device, 2, nameOf(u"Tmp")), DspResult::Ok);
    session.sink.take();
    ASSERT_EQ(deleteStoredScene(session.device, 2), DspResult::Ok);

    const sim::SimState s = session.unit->state();
    for (std::uint8_t byte : s.settings.names[1]) {
        EXPECT_EQ(byte, sim::kErasedByte);
    }
    bool acknowledged = false;
    for (const UnitRecord& m : session.sink.take()) {
        acknowledged |= std::holds_alternative<SceneDeletedReport>(m);
    }
    EXPECT_TRUE(acknowledged);
}

TEST_F(SceneTransferTest, ScenesOutsideTheTenAreRefusedWithoutSending) {
    session.sink.take();
    EXPECT_EQ(saveStoredScene(session.device, 0, nameOf(u"x")), DspResult::Refused);
    EXPECT_EQ(saveStoredScene(session.device, 11, nameOf(u"x")), DspResult::Refused);
    EXPECT_EQ(deleteStoredScene(session.device, 0), DspResult::Refused);
    EXPECT_TRUE(session.sink.take().empty());
}

TEST_F(SceneTransferTest, AUnitThatIsGoneEndsEveryJobAtOnce) {
    session.device.CloseHIDDevice(false);
    EXPECT_EQ(loadStoredScene(session.device, 3), ReadbackResult::Lost);
    EXPECT_EQ(saveStoredScene(session.device, 3, nameOf(u"x")), DspResult::NotOpen);
    EXPECT_EQ(deleteStoredScene(session.device, 3), DspResult::NotOpen);
}

}  // namespace
}  // namespace oberin
