// Snapshot files: named tunes and the A/B choice written and read back exactly, and a file that
// is not one refused whole.
#include "formats/snapshot_file.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "model/tune_values.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/whole_unit_profiles.h"

namespace oberin {
namespace {

TuneSet twoTunes() {
    const auto unit = test::Generator(11).wholeUnit();
    auto bright = std::make_shared<SceneProfile>(unit->live);
    bright->bands[0][28].gain = 3.5f;
    return {{{"flat", std::make_shared<SceneProfile>(unit->live)}, {"bright ✓", bright}},
            "bright ✓",
            "flat"};
}

TEST(SnapshotFileTest, TunesAndTheirABChoiceComeBackExactly) {
    test::ScratchDir dir("snapshots");
    const TuneSet written = twoTunes();
    ASSERT_EQ(writeSnapshotFile(written, dir / "car.snapshots"), ProfileResult::SaveOk);

    TuneSet read;
    std::vector<ValueWarning> held;
    ASSERT_EQ(readSnapshotFile(dir / "car.snapshots", read, &held), ProfileResult::Ok);
    EXPECT_TRUE(held.empty());
    ASSERT_EQ(read.tunes.size(), 2u);
    for (std::size_t i = 0; i < read.tunes.size(); ++i) {
        EXPECT_EQ(read.tunes[i].name, written.tunes[i].name);
        const auto differences = tuneDifference(*written.tunes[i].tune, *read.tunes[i].tune);
        EXPECT_TRUE(differences.empty()) << tuneChangeText(differences.front());
    }
    EXPECT_EQ(read.a, "bright ✓");
    EXPECT_EQ(read.b, "flat");
}

TEST(SnapshotFileTest, AFileThatIsNotOneIsRefusedAndChangesNothing) {
    const std::string scene = sceneFileText(SceneProfile{});
    const std::string entry = R"({"name":"A","scene":)" + scene + "}";
    struct Case {
        const char* what;
        std::string text;
        ProfileResult result;
    };
    const Case cases[] = {
        {"not JSON", "{snapshots", ProfileResult::LoadError},
        {"another version", R"({"snapshotFile":2,"snapshots":[]})", ProfileResult::LoadError},
        {"no list", R"({"snapshotFile":1})", ProfileResult::LoadError},
        {"a nameless tune", R"({"snapshotFile":1,"snapshots":[{"scene":)" + scene + "}]}",
         ProfileResult::LoadError},
        {"a name twice", R"({"snapshotFile":1,"snapshots":[)" + entry + "," + entry + "]}",
         ProfileResult::LoadError},
        {"a scene that is no scene",
         R"({"snapshotFile":1,"snapshots":[{"name":"A","scene":{"x":1}}]})",
         ProfileResult::LoadError},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TuneSet set = twoTunes();
        EXPECT_EQ(parseSnapshotText(c.text, set), c.result);
        EXPECT_EQ(set.tunes.size(), 2u);
        EXPECT_EQ(set.a, "bright ✓");
    }
}

TEST(SnapshotFileTest, AValueOutsideTheLimitsIsHeldAndNamedAndAnUnknownSlotIsEmpty) {
    std::string scene = sceneFileText(SceneProfile{});
    const std::string from = "\"mainVolume\":-5";
    scene.replace(scene.find(from), from.size(), "\"mainVolume\":-250");
    const std::string text =
        R"({"snapshotFile":1,"a":"gone","snapshots":[{"name":"A","scene":)" + scene + "}]}";
    TuneSet set;
    std::vector<ValueWarning> held;
    ASSERT_EQ(parseSnapshotText(text, set, &held), ProfileResult::Ok);
    ASSERT_EQ(held.size(), 1u);
    EXPECT_EQ(set.tunes.at(0).tune->mainVolume, -60);
    EXPECT_EQ(set.a, "");
}

}  // namespace
}  // namespace oberin
