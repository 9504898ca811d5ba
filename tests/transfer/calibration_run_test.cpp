// A calibration run without its window, against the simulated unit in fake time: a whole run fed
// the unit's reports as the window hands them over, with its steps, results and apply; the
// close question's answers; a stop, a failure and a unit pulled out part-way; the choices a run
// starts with, and which outputs can be measured.
#include "transfer/calibration_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "device/calibration_codes.h"
#include "device/calibration_status.h"
#include "device/dsp_device.h"
#include "device/protocol.h"
#include "device/unit_event_sink.h"
#include "model/scene_profile.h"
#include "sim/sim_transport.h"
#include "sim/sim_unit.h"
#include "tests/support/fake_clock.h"

namespace oberin {
namespace {

constexpr int kNoEnd = -1;

// Hands each calibration report to the run, as the window does, and keeps what each changed.
class RunFeeder final : public UnitEventSink {
public:
    void attach(CalibrationRun& run) { run_ = &run; }
    void publish(UnitRecord record) override {
        if (run_ == nullptr) {
            return;
        }
        if (const auto status = calibrationStatusOf(record)) {
            changes.push_back(run_->take(*status));
            return;
        }
        std::visit(
            [this](const auto& r) {
                if constexpr (requires { run_->take(r); }) {
                    changes.push_back(run_->take(r));
                }
            },
            record);
    }
    std::vector<CalibrationChange> changes;

private:
    CalibrationRun* run_ = nullptr;
};

class CalibrationRunTest : public ::testing::Test {
protected:
    CalibrationRunTest()
        : unit(std::make_shared<sim::SimUnit>(clock, sim::SimTiming{{}, std::chrono::seconds(11)})),
          device(std::make_unique<sim::SimTransport>(unit), clock) {
        // Full range on 0-3, nothing on 4, a subwoofer on 5.
        live.outputs = {6, 12, 15, 18, 0, 22};
        run = std::make_unique<CalibrationRun>(device, clock, live, hooks());
        device.OpenHIDDevice();
    }
    AutoCalThread::Hooks hooks() {
        const auto polledOnce = [this](int) {
            polled = true;
            polled.notify_all();
        };
        const auto ended = [this](IrcRunEnd e) {
            end = static_cast<int>(e);
            end.notify_all();
        };
        return {polledOnce, ended};
    }
    ~CalibrationRunTest() override {
        run.reset();
        device.setEventSink(nullptr);
    }

    // Feeds the run the unit's reports until the poller ends; then the run is the test's alone.
    void runFed(std::uint16_t channels, int eqMode) {
        feeder.attach(*run);
        device.setEventSink(&feeder);
        started = run->startOrStop(channels, eqMode, {});
        waitForEnd();
        device.setEventSink(nullptr);
    }
    void waitForEnd() { end.wait(kNoEnd); }

    // The control codes of the IRC_Ctrl commands the unit received.
    std::vector<int> controls() const {
        std::vector<int> out;
        for (const auto& f : unit->receivedFrames()) {
            if (f.frame.mcmd == kGroupDsp && f.frame.subcmd == dsp_item::kIrcControl &&
                f.frame.optype == kOpWrite && !f.frame.payload.empty()) {
                out.push_back(f.frame.payload[0]);
            }
        }
        return out;
    }

    // A finished run's result, as its last status report leaves it.
    void finishedResult() {
        const CalibrationChange done = run->take(CalibrationStatus{irc_status::kDone, 100});
        ASSERT_TRUE(run->resultReady());
        EXPECT_EQ(done.button, CalibrationChange::Button::Start);
        EXPECT_EQ(done.tips, "${irc_completed}");
        EXPECT_EQ(done.progress, 100);
    }

    FakeClock clock;
    std::shared_ptr<sim::SimUnit> unit;
    DspDevice device;
    SceneProfile live;
    RunFeeder feeder;
    std::atomic<int> end{kNoEnd};
    // The poller has asked for the run's status at least once.
    std::atomic<bool> polled{false};
    std::unique_ptr<CalibrationRun> run;
    CalibrationChange started;
};

TEST_F(CalibrationRunTest, AWholeRunShowsItsStepsAndBringsTheResultToApply) {
    unit->setCalibrationOptions({std::chrono::milliseconds(1000), std::nullopt});
    runFed(0x0005, 3);
    EXPECT_EQ(started.button, CalibrationChange::Button::Stop);
    EXPECT_EQ(started.tips, "${start_irc_tips}");
    EXPECT_EQ(end, static_cast<int>(IrcRunEnd::Reported));
    EXPECT_FALSE(run->running());

    // The steps' texts in the unit's order, then the end.
    std::vector<std::string> tips;
    for (const CalibrationChange& c : feeder.changes) {
        if (!c.tips.empty() && (tips.empty() || tips.back() != c.tips)) {
            tips.push_back(c.tips);
        }
    }
    const std::vector<std::string> expected = {"${detect_speaker}",      "${detect_level}",
                                               "${detect_location}",     "${adjust_ch_volume}",
                                               "${test_freq_response}",  "${compensate_eq}",
                                               "${irc_reading_results}", "${irc_completed}"};
    EXPECT_EQ(tips, expected);
    EXPECT_EQ(feeder.changes.back().button, CalibrationChange::Button::Start);

    // Both channels' curves arrived whole and were redrawn; the others stayed flat.
    const auto redrawn = [&](bool CalibrationChange::*curve) {
        return std::count_if(feeder.changes.begin(), feeder.changes.end(),
                             [&](const CalibrationChange& c) { return c.*curve; });
    };
    EXPECT_GE(redrawn(&CalibrationChange::correctionsChanged), 2);
    EXPECT_GE(redrawn(&CalibrationChange::measuredChanged), 2);
    const CalibrationResults flat;
    const auto measured = [](const CalibrationResults& r, int c) {
        const auto begin = r.measuredDb().begin() + c * kMeasuredPoints;
        return std::vector<double>(begin, begin + kMeasuredPoints);
    };
    for (int c = 0; c < CalibrationResults::kChannels; ++c) {
        EXPECT_EQ(measured(run->results(), c) == measured(flat, c), c != 0 && c != 2) << c;
    }

    ASSERT_TRUE(run->resultReady());
    EXPECT_TRUE(run->canExport());
    EXPECT_EQ(run->runChannels(), 0x0005);
    const CalibrationChange applied = run->apply();
    EXPECT_TRUE(applied.applied);
    EXPECT_TRUE(run->resultHandled());
    // Applied once: a second click has nothing to apply, and the close asks nothing.
    EXPECT_EQ(run->apply().tips, CalibrationRun::kStartFirst);
    EXPECT_EQ(run->close([] {
        ADD_FAILURE() << "asked about a handled result";
        return ResultChoice::Keep;
    }),
              CalibrationClose::MayHaveChanged);
    EXPECT_EQ(controls(), (std::vector<int>{irc_control::kStart, irc_control::kApply}));
    EXPECT_EQ(unit->state().settings.calibration.eqMode, 3);
}

TEST_F(CalibrationRunTest, ClosingAsksAboutAWaitingResultOnly) {
    struct Case {
        bool finished;
        ResultChoice answer;
        CalibrationClose outcome;
        std::vector<int> sent;
        bool asked;
    };
    const Case cases[] = {
        {false, ResultChoice::Apply, CalibrationClose::Unchanged, {irc_control::kCancel}, false},
        {true, ResultChoice::Apply, CalibrationClose::MayHaveChanged, {irc_control::kApply}, true},
        {true, ResultChoice::Discard, CalibrationClose::Unchanged, {irc_control::kCancel}, true},
        {true, ResultChoice::Keep, CalibrationClose::Kept, {}, true},
    };
    for (const Case& c : cases) {
        const auto before = controls().size();
        run = std::make_unique<CalibrationRun>(device, clock, live, AutoCalThread::Hooks{});
        if (c.finished) {
            finishedResult();
        }
        bool asked = false;
        EXPECT_EQ(run->close([&] {
            asked = true;
            return c.answer;
        }),
                  c.outcome);
        EXPECT_EQ(asked, c.asked);
        const std::vector<int> all = controls();
        EXPECT_EQ(std::vector<int>(all.begin() + static_cast<std::ptrdiff_t>(before), all.end()),
                  c.sent);
        // A kept result is still there to apply or discard.
        EXPECT_EQ(run->resultReady() && !run->resultHandled(), c.outcome == CalibrationClose::Kept);
    }
}

TEST_F(CalibrationRunTest, AResultIsAppliedOrDiscardedOnce) {
    EXPECT_EQ(run->apply().tips, CalibrationRun::kStartFirst);
    EXPECT_EQ(run->discard().tips, CalibrationRun::kStartFirst);
    finishedResult();
    EXPECT_EQ(run->discard().tips, "${irc_canceled}");
    EXPECT_TRUE(run->resultHandled());
    EXPECT_FALSE(run->apply().applied);
    EXPECT_EQ(controls(), std::vector<int>{irc_control::kCancel});
}

TEST_F(CalibrationRunTest, AStoppedRunTakesNoMoreReports) {
    // No reports reach the run: the poller asks until it is stopped.
    started = run->startOrStop(0x0001, 0, {});
    ASSERT_TRUE(run->running());
    polled.wait(false);
    const CalibrationChange stopped = run->startOrStop(0x0001, 0, {});
    EXPECT_FALSE(run->running());
    EXPECT_EQ(stopped.tips, "${irc_stoped}");
    EXPECT_EQ(stopped.button, CalibrationChange::Button::Start);
    // The poller asks so often in fake time that the start may have left the unit's history.
    const std::vector<int> sent = controls();
    EXPECT_EQ(std::count(sent.begin(), sent.end(), irc_control::kStop), 1);
    EXPECT_EQ(sent.back(), irc_control::kStop);
    EXPECT_FALSE(unit->state().settings.calibration.active);

    // A late report changes nothing, and a stopped run has nothing to apply but can be exported.
    EXPECT_FALSE(run->take(IrcEqReport{0, 10, 1000, 1.0f, 2.0f}).correctionsChanged);
    EXPECT_EQ(run->take(IrcDistanceReport{0, 1.5f}).distanceChannel, -1);
    EXPECT_TRUE(run->take(CalibrationStatus{irc_status::kDone, 100}).tips.empty());
    EXPECT_FALSE(run->resultReady());
    EXPECT_TRUE(run->take(IrcRunEnd::UnitLost).tips.empty());
    EXPECT_TRUE(run->canExport());
}

TEST_F(CalibrationRunTest, AUnitPulledOutEndsTheRunWithNothingToApply) {
    // The unit goes after the module, the start and a few status requests.
    unit->unplugAtFrame(5);
    started = run->startOrStop(0x0001, 0, {});
    waitForEnd();
    ASSERT_EQ(end, static_cast<int>(IrcRunEnd::UnitLost));
    EXPECT_TRUE(run->take(IrcRunEnd::Reported).tips.empty());
    const CalibrationChange lost = run->take(IrcRunEnd::UnitLost);
    EXPECT_EQ(lost.tips, "${irc_unit_lost}");
    EXPECT_EQ(lost.button, CalibrationChange::Button::Start);
    EXPECT_FALSE(run->running());
    EXPECT_FALSE(run->resultReady());
}

TEST_F(CalibrationRunTest, EachFailureHasItsText) {
    const char* texts[] = {"${irc_failed_level}",
                           "${irc_failed_mic}",
                           "${irc_failed_speaker}",
                           "${irc_failed_delay}",
                           "${irc_failed_ch_volume}",
                           "${irc_failed_eq}",
                           ""};
    for (int code = 0; code <= irc_failure::kEq + 1; ++code) {
        finishedResult();
        const CalibrationChange failed = run->take(CalibrationStatus{irc_status::kFailed, code});
        EXPECT_EQ(failed.tips, texts[code]) << code;
        EXPECT_EQ(failed.button, CalibrationChange::Button::Start);
        EXPECT_FALSE(run->resultReady()) << code;
    }
}

TEST_F(CalibrationRunTest, TheStepTextNeverGoesBack) {
    struct Step {
        int status;
        std::string tips;
    };
    const Step steps[] = {
        {irc_status::kStart, ""},
        {irc_status::kDelayTest, "${detect_location}"},
        {irc_status::kLevelTest, ""},  // a late report of an earlier step
        {irc_status::kDelayTest, "${detect_location}"},
        {irc_status::kSpectrumReady, "${irc_reading_results}"},
        {irc_status::kEqReady, "${irc_reading_results}"},
        {irc_status::kEqTest, ""},
    };
    for (const Step& s : steps) {
        EXPECT_EQ(run->take(CalibrationStatus{s.status, 2}).tips, s.tips) << s.status;
    }
}

TEST_F(CalibrationRunTest, ARunNeedsACorrectionToCompute) {
    EXPECT_EQ(run->modules(), kIrcModuleEq | kIrcModuleDelay | kIrcModulePhase);
    run->setModule(kIrcModuleEq, false);
    run->setModule(kIrcModulePhase, false);
    EXPECT_EQ(run->modules(), kIrcModuleDelay);
    run->setModule(kIrcModuleDelay, false);
    const CalibrationChange refused = run->startOrStop(0x0003, 2, {});
    EXPECT_EQ(refused.warning, "${irc_option_warning_tips}");
    EXPECT_FALSE(run->running());
    EXPECT_EQ(run->channels(), 0);
    EXPECT_TRUE(controls().empty());
}

TEST_F(CalibrationRunTest, UnprotectedOutputsStartOnlyWhenAccepted) {
    // A tweeter without its high-pass on CH1 and a midrange below its corner on CH2.
    live.outputs = {1, 8, 15, 18, 0, 22};
    live.channels[0].crossover.setHpSlope(0);
    live.channels[1].crossover.setHpFreq(200);
    live.channels[1].crossover.setHpSlope(2);
    run.reset();
    run = std::make_unique<CalibrationRun>(device, clock, live, hooks());
    std::vector<int> named;
    const auto answer = [&](bool yes) {
        return [&named, yes](std::span<const UnprotectedOutput> outputs) {
            named.clear();
            for (const UnprotectedOutput& o : outputs) {
                named.push_back(o.channel);
            }
            return yes;
        };
    };
    EXPECT_TRUE(run->startOrStop(0x0003, 0, answer(false)).tips.empty());
    EXPECT_EQ(named, (std::vector<int>{0, 1}));
    EXPECT_FALSE(run->running());
    EXPECT_TRUE(controls().empty());
    // Nobody to ask is no yes.
    run->startOrStop(0x0003, 0, {});
    EXPECT_FALSE(run->running());
    EXPECT_TRUE(controls().empty());

    named.clear();
    started = run->startOrStop(0x0003, 0, answer(true));
    EXPECT_EQ(named, (std::vector<int>{0, 1}));
    EXPECT_TRUE(run->running());
    EXPECT_EQ(started.button, CalibrationChange::Button::Stop);
    // Stopping asks nothing.
    polled.wait(false);
    named.clear();
    run->startOrStop(0x0003, 0, answer(false));
    EXPECT_TRUE(named.empty());
    EXPECT_FALSE(run->running());
}

TEST_F(CalibrationRunTest, EmptyOutputsAndSubwoofersAreNotMeasured) {
    const bool measurable[] = {true, true, true, true, false, false};
    const bool subwoofer[] = {false, false, false, false, false, true};
    for (int c = 0; c < CalibrationResults::kChannels; ++c) {
        EXPECT_EQ(run->measurable(c), measurable[c]) << c;
        EXPECT_EQ(run->subwoofer(c), subwoofer[c]) << c;
        EXPECT_EQ(run->correctionsShown()[static_cast<size_t>(c)], measurable[c] ? 1 : 0) << c;
    }
    EXPECT_FALSE(run->measurable(CalibrationResults::kChannels));

    // Curves are drawn for the channels shown, and each kind can be hidden apart.
    run->showChannel(1, false);
    run->showChannel(5, true);
    run->showCorrections(false);
    const CalibrationRun::ChannelMask expected = {1, 0, 1, 1, 0, 1};
    EXPECT_EQ(run->measuredShown(), expected);
    EXPECT_EQ(run->correctionsShown(), CalibrationRun::ChannelMask{});
}

TEST_F(CalibrationRunTest, DistancesAreKeptPerOutput) {
    const CalibrationChange shown = run->take(IrcDistanceReport{3, 1.25f});
    EXPECT_EQ(shown.distanceChannel, 3);
    EXPECT_FLOAT_EQ(run->distance(3), 1.25f);
    EXPECT_EQ(run->take(IrcDistanceReport{CalibrationResults::kChannels, 2.0f}).distanceChannel,
              -1);
}

}  // namespace
}  // namespace oberin
