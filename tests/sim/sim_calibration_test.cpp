// Calibration runs of the simulated unit, observed as the calibration dialog observes them:
// through the decoded status records of its polls.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "device/calibration_status.h"
#include "device/unit_commands.h"
#include "sim/sim_calibration.h"
#include "tests/sim/sim_session.h"

namespace oberin::sim {
namespace {

using namespace std::chrono_literals;
using Lines = std::vector<std::string>;

struct Status {
    int status;
    int value;
};

class SimCalibrationTest : public ::testing::Test {
protected:
    // Steps a little longer than the poll interval, so every step is seen once at least.
    SimCalibrationTest() { session.unit->setCalibrationOptions({kStep, std::nullopt}); }

    static constexpr std::chrono::milliseconds kStep{600};

    void start(std::uint16_t channels) {
        session.lines([&](UnitCommands d) {
            d.IRC_Sel_Test_Module(kIrcModuleEq | kIrcModuleDelay | kIrcModulePhase,
                                  Delivery::Synchronous);
            d.IRC_Ctrl(1, channels, 4, Delivery::Synchronous);
        });
    }

    // One poll of the dialog's thread: the status request, then the data a status asks for.
    Status poll(std::vector<std::string>* data = nullptr) {
        const auto messages = session.messages([](UnitCommands d) { d.IRC_Get(); });
        EXPECT_EQ(messages.size(), 1u);
        if (messages.empty()) {
            return {-1, -1};
        }
        const auto status = calibrationStatusOf(messages[0]);
        EXPECT_TRUE(status.has_value());
        if (!status) {
            return {-1, -1};
        }
        const Status s{status->status, status->value};
        const auto channel = static_cast<std::uint8_t>(s.value);
        if (data != nullptr && s.status == irc_status::kSpectrumReady) {
            *data = session.lines([&](UnitCommands d) { d.IRC_Get_Spectrum(channel, 117, 120); });
        } else if (data != nullptr && s.status == irc_status::kEqReady) {
            *data = session.lines([&](UnitCommands d) { d.IRC_Get_EQ(channel, 6, 10); });
        }
        session.clock.advance(500ms);
        return s;
    }

    // Polls until the run ends (status 10, 11 or 12); every status seen, in order.
    std::vector<Status> pollToEnd(std::vector<Lines>* data = nullptr) {
        std::vector<Status> seen;
        for (int i = 0; i < 200; ++i) {
            Lines got;
            seen.push_back(poll(&got));
            if (data != nullptr && !got.empty()) {
                data->push_back(got);
            }
            if (seen.back().status >= irc_status::kDone) {
                break;
            }
        }
        return seen;
    }

    SimSession session;
};

TEST_F(SimCalibrationTest, ARunMeasuresThenReportsEachChannelAndFinishes) {
    const auto begin = session.clock.now();
    start(0b000101);  // channels 0 and 2
    std::vector<Lines> data;
    const std::vector<Status> seen = pollToEnd(&data);
    ASSERT_GE(seen.size(), 7u);

    // Measuring: statuses 0 to 6 in order with rising progress, each at least once at this
    // poll rate.
    int lastStatus = 0;
    int lastProgress = 0;
    std::size_t i = 0;
    for (; i < seen.size() && seen[i].status <= irc_status::kSpeakerRtaTest; ++i) {
        EXPECT_GE(seen[i].status, lastStatus);
        EXPECT_LE(seen[i].status, lastStatus + 1);
        EXPECT_GE(seen[i].value, lastProgress);
        lastStatus = seen[i].status;
        lastProgress = seen[i].value;
    }
    EXPECT_EQ(lastStatus, irc_status::kSpeakerRtaTest);

    // Then one report per ready result, channel in the value, then complete and done.
    std::vector<std::pair<int, int>> rest;
    for (; i < seen.size(); ++i) {
        rest.emplace_back(seen[i].status, seen[i].value);
    }
    EXPECT_EQ(rest, (std::vector<std::pair<int, int>>{
                        {7, 0}, {8, 0}, {7, 2}, {8, 2}, {9, 95}, {10, 100}}));
    const auto took = session.clock.now() - begin;
    EXPECT_GE(took, 2s);
    EXPECT_LE(took, 10s);

    // The results of the calibrated channels came with their statuses.
    ASSERT_EQ(data.size(), 4u);
    EXPECT_EQ(data[0].size(), 4u);  // spectrum points 117-120 of channel 0
    EXPECT_EQ(data[0][3].rfind("IrcSpectrumReport channel=0 band=120 freq=20000.00", 0), 0u);
    EXPECT_EQ(data[1].size(), 5u);  // EQ bands 6-10 of channel 0
    EXPECT_EQ(data[1][4].rfind("IrcEqReport channel=0 band=10 freq=20000 ", 0), 0u);
    EXPECT_EQ(data[3][0].rfind("IrcEqReport channel=2 band=6 freq=1250 ", 0), 0u);

    // Polls after the end keep answering done.
    EXPECT_EQ(poll().status, irc_status::kDone);
}

TEST_F(SimCalibrationTest, ResultsExistForTheCalibratedChannelsOnly) {
    start(0b000101);
    pollToEnd();
    const Lines got = session.lines([](UnitCommands d) {
        d.IRC_Get_Distance(0, 5);
        d.IRC_Get_Spk_Level(1, 2);
    });
    ASSERT_EQ(got.size(), 8u);
    EXPECT_NE(got[0], "IrcDistanceReport channel=0 distance=0.00");
    EXPECT_EQ(got[1], "IrcDistanceReport channel=1 distance=0.00");
    EXPECT_NE(got[2], "IrcDistanceReport channel=2 distance=0.00");
    EXPECT_EQ(got[3], "IrcDistanceReport channel=3 distance=0.00");
    EXPECT_EQ(got[6], "IrcValueReport channel=1 value=0");
    EXPECT_NE(got[7], "IrcValueReport channel=2 value=0");
    // Every result item answers in the layout its decoder reads.
    const Lines others = session.lines([](UnitCommands d) {
        d.IRC_Get_Trim(0, 0);
        d.IRC_Get_Spk_Size(0, 0);
        d.IRC_Get_Spk_Phase(2, 2);
        d.IRC_Get_Noise_Level(0, 0);
        d.IRC_Get_Spectrum(2, 0, 20);  // one frame carries ten points
    });
    EXPECT_EQ(others.size(), 4u + 10u);
}

// Each failure code ends the run after the step it belongs to, reported as status 11 with the
// code.
TEST_F(SimCalibrationTest, EachFailureEndsTheRunWithItsCode) {
    const struct {
        std::uint8_t failure;
        int lastStepSeen;
    } cases[] = {
        {irc_failure::kNoVar, 2}, {irc_failure::kNoMic, 0}, {irc_failure::kNoSpeaker, 1},
        {irc_failure::kDelay, 3}, {irc_failure::kTrim, 4},  {irc_failure::kEq, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.failure));
        session.unit->setCalibrationOptions({kStep, c.failure});
        start(0b111111);
        const std::vector<Status> seen = pollToEnd();
        ASSERT_GE(seen.size(), 2u);
        EXPECT_EQ(seen.back().status, irc_status::kFailed);
        EXPECT_EQ(seen.back().value, c.failure);
        EXPECT_EQ(seen[seen.size() - 2].status, c.lastStepSeen);
        EXPECT_EQ(poll().status, irc_status::kFailed);
    }
}

TEST_F(SimCalibrationTest, ARunWithoutChannelsFindsNoSpeaker) {
    start(0);
    const std::vector<Status> seen = pollToEnd();
    EXPECT_EQ(seen.back().status, irc_status::kFailed);
    EXPECT_EQ(seen.back().value, irc_failure::kNoSpeaker);
}

TEST_F(SimCalibrationTest, StopEndsARunningMeasurement) {
    start(0b000001);
    poll();
    poll();
    EXPECT_EQ(poll().status, 1);
    session.lines([](UnitCommands d) { d.IRC_Ctrl(0, 0, 0, Delivery::Synchronous); });
    EXPECT_EQ(poll().status, irc_status::kExit);
}

// Apply changes the live setting of the calibrated channels; cancel leaves it as it was.
TEST_F(SimCalibrationTest, ApplyTakesTheResultCancelDropsIt) {
    auto readChannels = [](UnitCommands d) {
        d.Get_Delay(0, 0, 0, 5);
        d.Get_EQ(0, 0, 1, 0, 1);
        d.Get_Phase(0, 0, 2, 2);
        d.Get_Trim(0, 0, 1, 1);
    };
    const Lines fresh = session.lines(readChannels);

    start(0b000110);
    pollToEnd();
    session.lines([](UnitCommands d) { d.IRC_Ctrl(3, 0, 0, Delivery::Synchronous); });
    EXPECT_EQ(session.lines(readChannels), fresh);
    EXPECT_EQ(poll().status, irc_status::kExit);

    start(0b000110);
    pollToEnd();
    session.lines([](UnitCommands d) { d.IRC_Ctrl(2, 0, 4, Delivery::Synchronous); });
    const Lines applied = session.lines(readChannels);
    ASSERT_EQ(applied.size(), fresh.size());
    // Channel 1 is nearer than channel 2, so it waits; the others keep no delay.
    EXPECT_EQ(applied[0], "DelayReport scene=0 channel=0 delay=0.000");
    EXPECT_NE(applied[1], fresh[1]);
    EXPECT_EQ(applied[2], "DelayReport scene=0 channel=2 delay=0.000");
    EXPECT_EQ(applied[3], "DelayReport scene=0 channel=3 delay=0.000");
    EXPECT_EQ(applied[6], "EqBandReport scene=0 channel=1 band=0 freq=20 q=2.25 gain=1.10");
    EXPECT_EQ(applied[8], "ChannelValueReport scene=0 channel=2 value=1");
    EXPECT_EQ(applied[9], "TrimReport scene=0 channel=1 trim=-3.00");
}

}  // namespace
}  // namespace oberin::sim
