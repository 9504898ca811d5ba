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
#include "sim/sim_report_encoding.h"
#include "sim/sim_transport.h"
#include "tests/support/fake_clock.h"
#include "tests/support/fault_sweep.h"
#include "tests/support/file_capture.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/whole_unit_profiles.h"
#include "transfer/unit_backup.h"
#include "transfer/unit_push.h"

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

// A file written by another program with values the unit cannot take: the restore names each,
// sends the nearest legal values, and the unit reads back legal values.
TEST_F(TransferCommandTest, ARestoreSendsOnlyValuesWithinTheUnitsLimits) {
    auto a = std::make_unique<EqualizerData>();
    std::string text = wholeFileText(a->live, a->storedScenes, a->sceneNames);
    const auto replace = [&](const std::string& from, const std::string& to) {
        const auto at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        text.replace(at, from.size(), to);
    };
    replace("\"mainVolume\":-5", "\"mainVolume\":-250");
    // The first band of the live scene's first channel.
    replace("\"eqGain\":0", "\"eqGain\":-1e6");
    writeText(file("a.wpf"), text);

    EXPECT_EQ(run({"restore", file("a.wpf"), "--", "backup", file("b.wpf")}), 0) << err.text();

    const std::string messages = err.text();
    for (const char* line : {": mainVolume: read -250, used -60\n",
                             ": currentProfile.channels[0].eqArray[0].eqGain: read -1000000, "
                             "used -18\n"}) {
        EXPECT_NE(messages.find(std::string("restore: ") + file("a.wpf") + line), std::string::npos)
            << messages;
    }
    const sim::SimState state = unit->state();
    const sim::SimScene& live = state.settings.scenes[0];
    EXPECT_EQ(live.mainVolumeDb, -60);
    EXPECT_EQ(live.outputs[0].bands[0], sim::unitEqBand(20, 5.8f, -18.0f));
    auto b = std::make_unique<EqualizerData>();
    std::vector<ValueWarning> warnings;
    ASSERT_EQ(readWholeFile(file("b.wpf"), *b, &warnings), ProfileResult::Ok);
    EXPECT_TRUE(warnings.empty());
    EXPECT_EQ(b->live.mainVolume, -60);
    EXPECT_EQ(b->live.bandsOf(0)[0].gain, -18.0f);
}

// A unit that reports values outside its limits is backed up with the nearest legal values,
// each named once on the error stream.
TEST_F(TransferCommandTest, ABackupHoldsTheUnitsValuesWithinTheirLimits) {
    struct Case {
        std::function<void(sim::SimScene&)> tune;
        const char* line;
        std::function<double(const EqualizerData&)> held;
        double used;
    };
    const Case cases[] = {
        {[](sim::SimScene& s) { s.mainVolumeDb = 20; }, "backup: mainVolume: read 20, used 6\n",
         [](const EqualizerData& d) { return d.live.mainVolume; }, 6},
        {[](sim::SimScene& s) { s.outputs[1].bands[4] = sim::unitEqBand(1000, 2.0f, 100.0f); },
         "backup: currentProfile.channels[1].eqArray[4].eqGain: read 100, used 12\n",
         [](const EqualizerData& d) { return d.live.bandsOf(1)[4].gain; }, 12},
        {[](sim::SimScene& s) { s.outputs[2].speakerType = 40; },
         "backup: currentProfile.outputs[2]: read 40, used 24\n",
         [](const EqualizerData& d) { return d.live.outputs[2]; }, 24},
        {[](sim::SimScene& s) { s.inputThreshold = -10; },
         "backup: currentProfile.inputThreshold: read -10, used -40\n",
         [](const EqualizerData& d) { return d.live.inputThreshold; }, -40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        unit->updateState([&](sim::SimState& s) {
            s.settings.scenes[0] = sim::freshScene();
            c.tune(s.settings.scenes[0]);
        });
        ASSERT_EQ(run({"backup", file("b.wpf")}), 0) << err.text();
        // The lines of every backup so far: each case's own appears once.
        const std::string messages = err.text();
        const auto first = messages.find(c.line);
        EXPECT_NE(first, std::string::npos) << messages;
        EXPECT_EQ(messages.find(c.line, first + 1), std::string::npos) << messages;
        auto b = std::make_unique<EqualizerData>();
        std::vector<ValueWarning> warnings;
        ASSERT_EQ(readWholeFile(file("b.wpf"), *b, &warnings), ProfileResult::Ok);
        EXPECT_TRUE(warnings.empty());
        EXPECT_EQ(c.held(*b), c.used);
    }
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

// A fault of every kind on a sample of the steps of a backup and of a restore (the handshake
// first): each exits with 0 having done all of it or with 1 and a sentence, and a backup that
// failed leaves the file that was there as it was, with nothing written beside it.
TEST_F(TransferCommandTest, AFaultAtAnyStepIsSaidAndLeavesNoHalfWrittenFile) {
    auto a = test::Generator(3).wholeUnit();
    ASSERT_EQ(writeWholeFile(a->live, a->storedScenes, a->sceneNames, file("a.wpf")),
              ProfileResult::SaveOk);
    const int handshake = 2;
    test::sweepFaults(handshake + wholeUnitReadExchanges(), [&](int step, sim::AnswerFault fault) {
        unit->plug();
        writeText(file("b.wpf"), "the previous backup");
        unit->injectFaultAt(step, fault);
        const std::size_t said = err.text().size();
        const int code = run({"backup", file("b.wpf")});
        if (code == 0) {
            EXPECT_TRUE(sim::answerFaultKind(fault).staysPlugged);
            auto backup = std::make_unique<EqualizerData>();
            EXPECT_EQ(readWholeFile(file("b.wpf"), *backup), ProfileResult::Ok);
        } else {
            EXPECT_EQ(code, 1);
            EXPECT_NE(err.text().find("backup: ", said), std::string::npos)
                << err.text().substr(said);
            EXPECT_EQ(readText(file("b.wpf")), "the previous backup");
        }
        auto names = filesInDir();
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, (std::vector<std::string>{"a.wpf", "b.wpf"}));
    });
    // The push itself has its sweep (tests/transfer); here a few steps for the tool's words.
    const int restore = handshake + wholeUnitExchanges();
    test::sweepFaults(restore, test::spreadSteps(restore, 10),
                      [&](int step, sim::AnswerFault fault) {
                          unit->plug();
                          unit->injectFaultAt(step, fault);
                          const std::size_t said = err.text().size();
                          const int code = run({"restore", file("a.wpf")});
                          if (code == 0) {
                              EXPECT_TRUE(sim::answerFaultKind(fault).staysPlugged);
                          } else {
                              EXPECT_EQ(code, 1);
                              EXPECT_NE(err.text().find("restore: ", said), std::string::npos)
                                  << err.text().substr(said);
                          }
                      });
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
