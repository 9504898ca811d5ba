// Saving, recalling, deleting and naming the unit's stored scenes.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "device/unit_commands.h"
#include "tests/sim/sim_session.h"

namespace oberin::sim {
namespace {

using Lines = std::vector<std::string>;

// "Club" padded to the 16 bytes the application always sends.
constexpr std::array<std::uint8_t, 16> kClub = {'C', 'l', 'u', 'b'};
// The hex form the name report gives kClub: two digits per byte across all 16 bytes.
const std::string kClubHex = "436c7562000000000000000000000000";
// What a name report shows for a scene without a name, whether it was erased or never set.
const std::string kNoNameHex = "00000000000000000000000000000000";

// Sets three live items on channel 1 (band 10 of the EQ, the delay and the type), so a save or a
// recall is checked across three kinds of data at once.
void setLive(UnitCommands d, float eqGain, float delayMs, std::uint8_t type) {
    d.EQ_Ctrl(0, 0, 1, 10, 200, 2.5f, eqGain, Delivery::Synchronous);
    const float delay[] = {delayMs};
    d.Delay_Ctrl(0, 0, 1, 1, delay, Delivery::Synchronous);
    const std::uint8_t types[] = {type};
    d.CH_Type_Ctrl(0, 0, 1, 1, types, Delivery::Synchronous);
}

// Reads back exactly the three items setLive writes, one report each.
void readLive(UnitCommands d) {
    d.Get_EQ(0, 0, 1, 10, 10);
    d.Get_Delay(0, 0, 1, 1);
    d.Get_CH_Type(0, 0, 1, 1);
}

TEST(SimSceneTest, SaveChangeRecallDelete) {
    SimSession session;
    session.lines([](UnitCommands d) { setLive(d, 4.5f, 2.5f, 8); });
    // Asserted rather than expected, because every later check compares against these lines.
    const Lines original = session.lines(readLive);
    ASSERT_EQ(original, (Lines{"EqBandReport scene=0 channel=1 band=10 freq=200 q=2.50 gain=4.50",
                               "DelayReport scene=0 channel=1 delay=2.500",
                               "ChannelValueReport scene=0 channel=1 value=8"}));

    EXPECT_EQ(session.lines([](UnitCommands d) {
        // The name goes to stored scene 3, and the save with 0 as its second argument copies the
        // live setting into that scene. Only the save brings a report.
        d.SetSceneName(3, kClub, 16);
        d.SaveScene(3, 0);
    }),
              Lines{"SceneSaved scene=3"});

    // Changes all three live items, so the recall below has something to undo.
    session.lines([](UnitCommands d) { setLive(d, -6.0f, 0.0f, 12); });
    EXPECT_NE(session.lines(readLive), original);

    // Recalling with 0 as the second argument copies scene 3 into the live setting and makes 3 the
    // current scene.
    session.lines([](UnitCommands d) { d.ReadScene(3, 0); });
    EXPECT_EQ(session.lines(readLive), original);
    EXPECT_EQ(session.lines([](UnitCommands d) {
        d.Get_Current_Scene();
        // Name reports count from 0, so scene 3's name comes back as index 2, and names[2] below
        // is its slot.
        d.Get_Scene_Name(3);
    }),
              (Lines{"CurrentScene scene=3", "SceneNameReport index=2 name=" + kClubHex}));

    EXPECT_EQ(session.lines([](UnitCommands d) { d.DeleteScene(3); }),
              Lines{"SceneDeleted scene=3"});
    SimSceneName erased;
    // Deleting fills the name slot with the erased byte, yet the report shows that slot as zeros.
    erased.fill(kErasedByte);
    EXPECT_EQ(session.unit->state().settings.names[2], erased);
    EXPECT_EQ(session.lines([](UnitCommands d) {
        d.Get_Scene_Name(3);
        d.Get_Current_Scene();
        // After the delete the current scene falls back to 0. The stored scene reads back with
        // gain 0 and Q 5.80, not the saved 4.50 and 2.50.
        d.ReadScene(3, 255);
        d.Get_EQ(3, 0, 1, 10, 10);
    }),
              (Lines{"SceneNameReport index=2 name=" + kNoNameHex, "CurrentScene scene=0",
                     "EqBandReport scene=3 channel=1 band=10 freq=200 q=5.80 gain=0.00"}));
    // The live setting keeps what was recalled.
    EXPECT_EQ(session.lines(readLive), original);
}

TEST(SimSceneTest, NamesKeepEveryByteUnlessAllAreErased) {
    SimSession session;
    // Fifteen erased bytes and one 'B'. Because not every byte is erased, the name is reported
    // byte for byte.
    std::array<std::uint8_t, 16> mostlyErased;
    mostlyErased.fill(0xFF);
    mostlyErased[15] = 'B';
    // A name made entirely of erased bytes is reported the same as no name.
    std::array<std::uint8_t, 16> allErased;
    allErased.fill(0xFF);
    const std::uint8_t shortName[] = {'H', 'i'};
    const Lines got = session.lines([&](UnitCommands d) {
        d.SetSceneName(1, mostlyErased, 16);
        d.SetSceneName(2, allErased, 16);
        // Only two bytes are sent, and scene 10's name is reported with zeros after them.
        d.SetSceneName(10, shortName, 2);
        for (std::uint8_t n = 1; n <= 10; ++n) {
            d.Get_Scene_Name(n);
        }
    });
    Lines expected = {"SceneNameReport index=0 name=ffffffffffffffffffffffffffffff42",
                      "SceneNameReport index=1 name=" + kNoNameHex};
    // Indexes 2 to 8 are scenes 3 to 9, which are never named.
    for (int index = 2; index < 9; ++index) {
        expected.push_back("SceneNameReport index=" + std::to_string(index) +
                           " name=" + kNoNameHex);
    }
    expected.push_back("SceneNameReport index=9 name=48690000000000000000000000000000");
    EXPECT_EQ(got, expected);
}

TEST(SimSceneTest, StoredScenesAnswerReadsOnlyOnceLoadedForReading) {
    SimSession session;
    // Before any load for reading, a stored scene refuses reads and brings no report at all.
    EXPECT_TRUE(session.lines([](UnitCommands d) { d.Get_Delay(5, 0, 0, 0); }).empty());
    EXPECT_EQ(session.lines([](UnitCommands d) {
        d.ReadScene(5, 255);
        d.Get_Delay(5, 0, 0, 0);
        d.Get_Delay(4, 0, 0, 0);  // another stored scene: still refused
    }),
              Lines{"DelayReport scene=5 channel=0 delay=0.000"});
    // Reading a stored scene for reading leaves the live setting and the current scene alone.
    EXPECT_EQ(session.unit->state().settings.currentScene, 0);
}

// A whole-unit push writes each stored scene with its own scene argument and then saves it
// "immediately"; a save from the scene dialog stores the live setting.
TEST(SimSceneTest, SaveImmediatelyKeepsWhatWasWrittenToTheScene) {
    SimSession session;
    const float pushed[] = {7.25f};
    const float live[] = {1.0f};
    session.lines([&](UnitCommands d) {
        // Scene 6 and the live setting get different delays, so the two kinds of save can be told
        // apart.
        d.Delay_Ctrl(6, 0, 0, 0, pushed, Delivery::Synchronous);
        d.Delay_Ctrl(0, 0, 0, 0, live, Delivery::Synchronous);
    });
    EXPECT_EQ(session.lines([](UnitCommands d) {
        // A second argument of 1 saves scene 6 as it was written, keeping 7.25. The later save
        // with 0 copies the live 1.0 over it.
        d.SaveScene(6, 1);
        d.ReadScene(6, 255);
        d.Get_Delay(6, 0, 0, 0);
        d.SaveScene(6, 0);
        // No new load is needed, because scene 6 is still the one loaded for reading.
        d.Get_Delay(6, 0, 0, 0);
    }),
              (Lines{"SceneSaved scene=6", "DelayReport scene=6 channel=0 delay=7.250",
                     "SceneSaved scene=6", "DelayReport scene=6 channel=0 delay=1.000"}));
}

TEST(SimSceneTest, CommandsOnScenesThatDoNotExistAreRefused) {
    SimSession session;
    const SimState before = session.unit->state();
    const std::uint8_t name[] = {'X'};
    EXPECT_TRUE(session
                    .lines([&](UnitCommands d) {
                        // Stored scenes are 1 to 10, so 0 and 11 are refused. ReadScene(1, 12) is
                        // refused for its second argument.
                        d.SaveScene(0, 0);
                        d.SaveScene(11, 0);
                        d.DeleteScene(0);
                        d.DeleteScene(11);
                        d.ReadScene(11, 0);
                        d.ReadScene(1, 12);
                        d.SetSceneName(11, name, 1);
                        d.Get_Scene_Name(0);
                        d.Get_Scene_Name(11);
                    })
                    .empty());
    const SimState after = session.unit->state();
    // Compares the stored data directly, since a command that changed state without a report would
    // not show in the empty line list.
    EXPECT_EQ(after.settings.scenes, before.settings.scenes);
    EXPECT_EQ(after.settings.names, before.settings.names);
}

}  // namespace
}  // namespace oberin::sim
