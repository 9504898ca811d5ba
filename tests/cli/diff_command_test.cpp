// `diff`: two files, or the unit against a file, one line per differing value; exit 0 when
// nothing differs, 1 when something does, 2 when the comparison cannot be made.
#include "cli/diff_command.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "cli/device_chain.h"
#include "formats/profile_file.h"
#include "sim/sim_transport.h"
#include "tests/support/fake_clock.h"
#include "tests/support/file_capture.h"
#include "tests/support/scratch_dir.h"

namespace oberin::cli {
namespace {

using namespace std::chrono_literals;

// Each test gets a fresh simulated unit and a session to it over the simulated transport. The
// session is driven by the same fake clock, so waits advance without sleeping. The fixture also
// holds two captures for the output streams and a scratch directory.
class DiffCommandTest : public ::testing::Test {
protected:
    std::string file(const std::string& name) const { return (dir / name).string(); }
    // The suffix chooses the format. A ".wpf" name writes the whole unit: the live settings, the
    // stored scenes and their names. Any other name writes only the live settings as a scene file.
    // A failed save is only an EXPECT, so the path is still returned and later steps run.
    std::string write(const std::string& name, const EqualizerData& d) {
        const std::string path = file(name);
        EXPECT_EQ(name.ends_with(".wpf")
                      ? writeWholeFile(d.live, d.storedScenes, d.sceneNames, path)
                      : writeSceneFile(d.live, path),
                  ProfileResult::SaveOk);
        return path;
    }

    FakeClock clock;
    // The unit is shared so a test can unplug it while the session still holds its transport.
    std::shared_ptr<sim::SimUnit> unit =
        std::make_shared<sim::SimUnit>(clock, sim::SimTiming{{}, 11000ms});
    DeviceSession session{std::make_unique<sim::SimTransport>(unit), clock};
    testing_support::FileCapture out;
    testing_support::FileCapture err;
    test::ScratchDir dir{"dspctl_diff"};
};

// Both sides start at the defaults, so `a.wpf` and `same.wpf` are equal. Indices are zero-based in
// the data and printed one-based: bands[1][6] becomes "CH2 band 7", and storedScenes[2] becomes
// "stored scene 3". The live lines come first, and a stored scene's name comes before its values.
TEST_F(DiffCommandTest, TwoFilesListWhatTheSecondChanges) {
    const auto a = std::make_unique<EqualizerData>();
    auto b = std::make_unique<EqualizerData>();
    const std::string sameAsA = write("same.wpf", *a);
    b->live.bands[1][6].gain = -3.0f;
    b->storedScenes[2].channels[0].delay = 1.5f;
    // One character followed by a zero byte per letter, which is printed as "Club".
    b->sceneNames[2] = {'C', 0, 'l', 0, 'u', 0, 'b', 0};

    EXPECT_EQ(diffFiles(write("a.wpf", *a), sameAsA, out.file(), err.file()), 0);
    EXPECT_EQ(out.text(), "");
    // Captures accumulate. The first comparison printed nothing, so the text checked below is only
    // this call's output.
    EXPECT_EQ(diffFiles(file("a.wpf"), write("b.wpf", *b), out.file(), err.file()), 1);
    EXPECT_EQ(out.text(),
              "Live setting: CH2 band 7 EQ gain: 0 \u2192 -3\n"
              "stored scene 3 name: \"\" \u2192 \"Club\"\n"
              "stored scene 3: CH1 Delay: 0 \u2192 1.5\n");
    EXPECT_EQ(err.text(), "");
}

TEST_F(DiffCommandTest, SceneFilesAndFilesThatCannotBeCompared) {
    const auto a = std::make_unique<EqualizerData>();
    auto b = std::make_unique<EqualizerData>();
    b->live.mainVolume = -20;
    EXPECT_EQ(diffFiles(write("a.spf", *a), write("b.spf", *b), out.file(), err.file()), 1);
    // -5 is the default main volume of a fresh EqualizerData.
    EXPECT_EQ(out.text(), "Main volume: -5 \u2192 -20\n");
    // A scene against a whole unit compares the live settings.
    EXPECT_EQ(diffFiles(file("a.spf"), write("b.wpf", *b), out.file(), err.file()), 1);

    // A fresh capture is needed because `out` already holds earlier lines. It proves that a
    // comparison which cannot be made prints nothing to standard output.
    testing_support::FileCapture quiet;
    EXPECT_EQ(
        processExitCode(diffFiles(file("a.spf"), file("missing.spf"), quiet.file(), err.file())),
        2);
    EXPECT_NE(err.text().find(file("missing.spf")), std::string::npos) << err.text();
    EXPECT_EQ(quiet.text(), "");
}

TEST_F(DiffCommandTest, TheUnitAgainstAFile) {
    auto a = std::make_unique<EqualizerData>();
    a->live.channels[3].crossover.hp.fs = 120;
    a->storedScenes[0].bands[0][0].q = 2.0f;
    const std::string path = write("a.wpf", *a);
    // ASSERT, because every later check compares against what this restore put into the unit.
    ASSERT_EQ(runDeviceChainOn(session, "restore", std::vector<std::string>{path},
                               {out.file(), err.file(), ProgressStyle::Lines}),
              0)
        << err.text();

    testing_support::FileCapture same;
    EXPECT_EQ(diffWithUnit(session, path, same.file(), err.file()), 0) << err.text();
    EXPECT_EQ(same.text(), "");

    // channels[3] is printed as "CH4". Writing the change as a `.spf` scene file checks the unit's
    // live settings against a scene: 120 on the unit, 80 in the file.
    a->live.channels[3].crossover.hp.fs = 80;
    testing_support::FileCapture changed;
    EXPECT_EQ(diffWithUnit(session, write("b.spf", *a), changed.file(), err.file()), 1);
    EXPECT_EQ(changed.text(), "CH4 High-pass Crossover frequency: 120 \u2192 80\n");

    // With no unit, nothing can be compared, so the exit is 2 and nothing is printed.
    unit->unplug();
    testing_support::FileCapture none;
    EXPECT_EQ(diffWithUnit(session, path, none.file(), err.file()), 2);
    EXPECT_EQ(none.text(), "");
}

}  // namespace
}  // namespace oberin::cli
