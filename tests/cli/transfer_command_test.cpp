// backup and restore through the tool's device chain against the simulated unit in fake time:
// chaining on one unit, exit codes, a broken file refused before anything is sent, and no
// partial backup file when the unit is lost or falls silent part-way.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "cli/device_chain.h"
#include "cli/progress_printer.h"
#include "device/protocol.h"
#include "formats/profile_file.h"
#include "sim/sim_transport.h"
#include "tests/support/fake_clock.h"
#include "tests/support/file_capture.h"
#include "tests/support/scratch_dir.h"

namespace oberin::cli {
namespace {

using namespace std::chrono_literals;

// Fake time that can act when someone sleeps for a given time.
class HookedClock final : public Clock {
public:
    time_point now() const override { return time_.now(); }
    void sleepFor(duration d) override {
        if (onSleep) {
            onSleep(d);
        }
        time_.advance(d);
    }
    std::function<void(duration)> onSleep;

private:
    FakeClock time_;
};

std::string readText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void writeText(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

class TransferCommandTest : public ::testing::Test {
protected:
    int run(const std::vector<std::string>& words) {
        const std::vector<std::string> rest(words.begin() + 1, words.end());
        return runDeviceChainOn(session, words[0], rest,
                                {out.file(), err.file(), ProgressStyle::Lines});
    }
    std::string file(const std::string& name) const { return (dir / name).string(); }
    std::vector<std::string> filesInDir() const {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
            names.push_back(e.path().filename().string());
        }
        return names;
    }

    HookedClock clock;
    std::shared_ptr<sim::SimUnit> unit =
        std::make_shared<sim::SimUnit>(clock, sim::SimTiming{{}, 11000ms});
    DeviceSession session{std::make_unique<sim::SimTransport>(unit), clock};
    testing_support::FileCapture out;
    testing_support::FileCapture err;
    test::ScratchDir dir{"dspctl_transfer"};
};

TEST_F(TransferCommandTest, RestoreThenBackupInOneSessionReadsTheRestoredUnitBack) {
    auto a = std::make_unique<EqualizerData>();
    a->live.mainVolume = -20;
    a->sceneNames[0] = {'C', 0, 'l', 0, 'u', 0, 'b', 0};
    a->storedScenes[2].channels[1].gain = -7.0f;
    a->storedScenes[2].outputs[1] = 9;
    ASSERT_EQ(writeWholeFile(a->live, a->storedScenes, a->sceneNames, file("a.wpf")),
              ProfileResult::SaveOk);
    const auto start = clock.now();

    EXPECT_EQ(run({"restore", file("a.wpf"), "--", "backup", file("b.wpf")}), 0) << err.text();

    auto b = std::make_unique<EqualizerData>();
    ASSERT_EQ(readWholeFile(file("b.wpf"), *b), ProfileResult::Ok);
    EXPECT_EQ(b->live.mainVolume, -20);
    EXPECT_EQ(b->sceneNames[0], a->sceneNames[0]);
    EXPECT_EQ(b->storedScenes[2].channels[1].gain, -7.0f);
    EXPECT_EQ(b->storedScenes[2].outputs[1], 9);
    // The unit is left alone while it stores the scenes, and each stored scene is given its
    // time to load before it is read.
    EXPECT_GE(clock.now() - start, 20s + 10 * 1s);
    // One session: the PC leaves once, at the end.
    const auto frames = unit->receivedFrames();
    int goodbyes = 0;
    for (const auto& f : frames) {
        goodbyes += f.frame.mcmd == kGroupSystem && f.frame.subcmd == system_item::kPcConnect &&
                    f.frame.payload == std::vector<std::uint8_t>{0};
    }
    EXPECT_EQ(goodbyes, 1);
    ASSERT_FALSE(frames.empty());
    EXPECT_EQ(frames.back().frame.payload, std::vector<std::uint8_t>{0});
    const std::string messages = err.text();
    EXPECT_NE(messages.find("restore: 100%"), std::string::npos) << messages;
    EXPECT_NE(messages.find("backup: 100%"), std::string::npos) << messages;
}

TEST_F(TransferCommandTest, UsageErrorsExitTwoWithNothingSent) {
    const std::string b = file("b.wpf");
    const std::vector<std::vector<std::string>> cases = {
        {"backup"},
        {"backup", b, b},
        {"backup", file("b.spf")},
        {"restore"},
        {"backup", b, "--"},
        {"backup", b, "--", "no-such-command"},
        {"restore", b, "--", "Get_Mute"},
        {"call", "Get_Mute", "--", "backup"},
        {"info", "extra"},
    };
    for (const auto& words : cases) {
        SCOPED_TRACE(words.back());
        EXPECT_EQ(run(words), 2);
    }
    EXPECT_EQ(unit->frameCount(), 0u);
    EXPECT_TRUE(filesInDir().empty());
}

TEST_F(TransferCommandTest, ABrokenFileIsRefusedBeforeAnythingIsSent) {
    writeText(file("text.wpf"), "not a profile");
    auto other = std::make_unique<EqualizerData>();
    std::string otherModel = wholeFileText(other->live, other->storedScenes, other->sceneNames);
    otherModel.replace(otherModel.find("\"model\":34"), 10, "\"model\":35");
    writeText(file("other.wpf"), otherModel);
    struct Case {
        std::string file;
        const char* key;
    };
    const Case cases[] = {
        {file("missing.wpf"), "[profile_open_error]"},
        {file("text.wpf"), "[profile_load_error]"},
        {file("other.wpf"), "[software_not_match]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // Also when a step before it in the chain would have worked.
        EXPECT_EQ(run({"backup", file("b.wpf"), "--", "restore", c.file}), 1);
        EXPECT_NE(err.text().find(c.key), std::string::npos) << err.text();
    }
    EXPECT_EQ(unit->frameCount(), 0u);
    EXPECT_FALSE(std::filesystem::exists(file("b.wpf")));
}

TEST_F(TransferCommandTest, AFileLeavingATweeterUnprotectedNeedsForce) {
    auto a = std::make_unique<EqualizerData>();
    a->live.outputs[1] = 7;  // front right tweeter, its high-pass off
    a->live.channels[1].crossover.setHpSlope(0);
    a->live.mainVolume = -20;
    ASSERT_EQ(writeWholeFile(a->live, a->storedScenes, a->sceneNames, file("a.wpf")),
              ProfileResult::SaveOk);

    // Refused before anything is sent, also after a step that would have worked, with the
    // output named on standard error.
    EXPECT_EQ(run({"backup", file("b.wpf"), "--", "restore", file("a.wpf")}), 1);
    const std::string refused = err.text();
    for (const char* part : {"CH2", "Front right tweeter", "none", "3400 Hz", "--force"}) {
        EXPECT_NE(refused.find(part), std::string::npos) << part << " in " << refused;
    }
    EXPECT_EQ(unit->frameCount(), 0u);
    EXPECT_FALSE(std::filesystem::exists(file("b.wpf")));

    // Forced (before or after the file), it goes in, still warned about.
    for (const std::vector<std::string>& words :
         {std::vector<std::string>{"restore", "--force", file("a.wpf")},
          std::vector<std::string>{"restore", file("a.wpf"), "--force"}}) {
        EXPECT_EQ(run(words), 0) << err.text();
    }
    EXPECT_EQ(unit->state().settings.scenes[0].outputs[1].speakerType, 7);
    EXPECT_EQ(unit->state().settings.scenes[0].outputs[1].highPass.slope, 0);
    const std::string forced = err.text();
    EXPECT_NE(forced.find("Front right tweeter"), std::string::npos) << forced;
}

// Reading the unit takes many seconds: a backup whose file cannot be written says so, naming
// the file, before a single exchange, and the session goes no further.
TEST_F(TransferCommandTest, ABackupThatCannotWriteItsFileFailsBeforeReadingTheUnit) {
    std::filesystem::create_directory(dir.path() / "folder.wpf");
    const std::string targets[] = {file("folder.wpf"), file("missing/b.wpf")};
    for (const std::string& target : targets) {
        SCOPED_TRACE(target);
        EXPECT_EQ(run({"info", "--", "backup", target}), 1);
        EXPECT_NE(err.text().find("backup: " + target + ": the file cannot be written"),
                  std::string::npos)
            << err.text();
    }
    EXPECT_EQ(unit->frameCount(), 0u);
    EXPECT_TRUE(out.text().empty());
    EXPECT_EQ(filesInDir(), std::vector<std::string>{"folder.wpf"});
}

TEST_F(TransferCommandTest, NoUnitOrAnotherModelExitsOne) {
    sim::SimIdentity other;
    other.model = 35;
    unit->setIdentity(other);
    EXPECT_EQ(run({"backup", file("b.wpf")}), 1);
    EXPECT_NE(err.text().find("model 35"), std::string::npos) << err.text();
    unit->unplug();
    EXPECT_EQ(run({"backup", file("b.wpf")}), 1);
    EXPECT_NE(err.text().find("no unit found"), std::string::npos) << err.text();
    EXPECT_TRUE(filesInDir().empty());
}

// A backup that loses the unit part-way writes nothing: a file already there stays as it was.
TEST_F(TransferCommandTest, ABackupCutShortLeavesNoPartialFile) {
    struct Case {
        const char* name;
        std::function<void()> fault;
        const char* says;
    };
    const Case cases[] = {
        {"unplugged at the handshake", [this] { unit->unplugAtFrame(2); }, "lost"},
        {"unplugged in the second scene", [this] { unit->unplugAtFrame(80); }, "lost"},
        {"unplugged in the live scene", [this] { unit->unplugAtFrame(600); }, "lost"},
        {"silent from the fourth scene on",
         [this] {
             auto loads = std::make_shared<int>(0);
             clock.onSleep = [this, loads](Clock::duration d) {
                 if (d == 1s && ++*loads == 4) {
                     for (int i = 0; i < 50; ++i) {
                         unit->injectAnswerFault(sim::AnswerFault::Lost);
                     }
                 }
             };
         },
         "stopped answering"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        unit->plug();
        clock.onSleep = nullptr;
        writeText(file("b.wpf"), "the previous backup");
        c.fault();
        EXPECT_EQ(run({"backup", file("b.wpf")}), 1);
        EXPECT_NE(err.text().find(c.says), std::string::npos) << err.text();
        EXPECT_EQ(readText(file("b.wpf")), "the previous backup");
        EXPECT_EQ(filesInDir(), std::vector<std::string>{"b.wpf"});
    }
}

TEST_F(TransferCommandTest, ARestoreCutShortExitsOne) {
    auto a = std::make_unique<EqualizerData>();
    ASSERT_EQ(writeWholeFile(a->live, a->storedScenes, a->sceneNames, file("a.wpf")),
              ProfileResult::SaveOk);
    unit->unplugAtFrame(500);
    EXPECT_EQ(run({"restore", file("a.wpf"), "--", "backup", file("b.wpf")}), 1);
    EXPECT_NE(err.text().find("lost part-way"), std::string::npos) << err.text();
    // The chain ends at the failed step.
    EXPECT_FALSE(std::filesystem::exists(file("b.wpf")));
}

// On a terminal one bar is redrawn in place and its line ended at the close; elsewhere each tenth
// gets a plain line of its own.
TEST(ProgressPrinter, ABarOnATerminalPlainLinesOtherwise) {
    testing_support::FileCapture bar;
    {
        ProgressPrinter p(bar.file(), ProgressStyle::Bar, "backup");
        for (int done = 1; done <= 8; ++done) {
            p.update(done, 8);
        }
    }
    const std::string drawn = bar.text();
    EXPECT_EQ(drawn.find('\n'), drawn.size() - 1) << drawn;
    EXPECT_NE(drawn.find("\rbackup [##########..............................]  25%"),
              std::string::npos)
        << drawn;
    EXPECT_NE(drawn.find("] 100%\n"), std::string::npos) << drawn;

    testing_support::FileCapture lines;
    {
        ProgressPrinter p(lines.file(), ProgressStyle::Lines, "restore");
        for (int done = 1; done <= 40; ++done) {
            p.update(done, 40);
        }
    }
    const std::string written = lines.text();
    EXPECT_EQ(written.find('\r'), std::string::npos);
    EXPECT_EQ(std::count(written.begin(), written.end(), '\n'), 11) << written;
    EXPECT_NE(written.find("restore: 50% (20 of 40 exchanges)\n"), std::string::npos) << written;
}

}  // namespace
}  // namespace oberin::cli
