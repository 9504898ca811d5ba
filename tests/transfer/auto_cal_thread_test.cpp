// The calibration poller against the simulated unit in fake time, with a receiver that stores
// the unit's reports into the shared run state as the calibration window does: a whole run with
// its requests, a stop, a failure and a unit pulled out part-way. Under TSan it checks that the
// poller and the receiver share the run state safely.
#include "transfer/auto_cal_thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <vector>

#include "device/calibration_codes.h"
#include "device/calibration_status.h"
#include "device/dsp_device.h"
#include "device/protocol.h"
#include "sim/sim_transport.h"
#include "sim/sim_unit.h"
#include "tests/support/fake_clock.h"

namespace oberin {
namespace {

// Stores the status reports the way the window's handler does, on the thread that read them.
class StatusReceiver final : public UnitEventSink {
public:
    explicit StatusReceiver(IrcRunState& state) : state_(state) {}
    void publish(UnitRecord record) override {
        const auto s = calibrationStatusOf(record);
        if (!s) {
            return;
        }
        state_.status = s->status;
        if (s->status == irc_status::kSpectrumReady || s->status == irc_status::kEqReady) {
            state_.reportCh = s->value;
        } else if (s->status == irc_status::kDataUpdate) {
            state_.dataPending = true;
        } else {
            state_.progress = s->value;
        }
    }

private:
    IrcRunState& state_;
};

class AutoCalThreadTest : public ::testing::Test {
protected:
    AutoCalThreadTest()
        : unit(std::make_shared<sim::SimUnit>(clock, sim::SimTiming{{}, std::chrono::seconds(11)})),
          device(std::make_unique<sim::SimTransport>(unit), clock),
          receiver(state),
          thread(device, clock, state,
                 {[this](int p) {
                      progressPosts.fetch_add(1);
                      lastProgress = p;
                      if (stopOnProgress) {
                          state.stop = true;  // as the stop button would, mid-run
                      }
                  },
                  [this](IrcRunEnd e) { end = static_cast<int>(e); }}) {
        device.setEventSink(&receiver);
        device.OpenHIDDevice();
    }
    ~AutoCalThreadTest() override {
        thread.join();
        device.setEventSink(nullptr);
    }

    size_t requests(std::uint8_t item) const {
        size_t n = 0;
        for (const auto& f : unit->receivedFrames()) {
            n += f.frame.subcmd == item && f.frame.optype == kOpReadRequest;
        }
        return n;
    }

    FakeClock clock;
    std::shared_ptr<sim::SimUnit> unit;
    DspDevice device;
    IrcRunState state;
    StatusReceiver receiver;
    std::atomic<int> progressPosts{0};
    std::atomic<int> lastProgress{-1};
    std::atomic<int> end{-1};
    bool stopOnProgress = false;
    AutoCalThread thread;
};

TEST_F(AutoCalThreadTest, RunsToTheEndAskingForEveryChannelsData) {
    thread.start(kIrcModuleEq | kIrcModuleDelay, 0x0005, 2);
    thread.join();
    EXPECT_EQ(end, static_cast<int>(IrcRunEnd::Reported));
    EXPECT_FALSE(state.running);
    EXPECT_EQ(state.status, irc_status::kDone);
    EXPECT_FALSE(state.dataPending);
    // Channels 0 and 2: each spectrum in 14 parts, each correction in 2.
    EXPECT_EQ(requests(dsp_item::kIrcSpectrum), 2u * 14u);
    EXPECT_EQ(requests(dsp_item::kIrcEq), 2u * 2u);
    EXPECT_GT(progressPosts, 0);
    EXPECT_GT(lastProgress, 0);
    EXPECT_TRUE(unit->state().settings.calibration.finished);
}

TEST_F(AutoCalThreadTest, StopEndsTheRunAtTheNextCycle) {
    // A stop left from an earlier run does not end the next one.
    state.stop = true;
    stopOnProgress = true;
    thread.start(kIrcModuleEq, 0x0001, 0);
    thread.join();
    EXPECT_EQ(end, static_cast<int>(IrcRunEnd::Stopped));
    EXPECT_FALSE(state.running);
    EXPECT_EQ(progressPosts, 1);
    EXPECT_EQ(requests(dsp_item::kIrcControl), 1u);
    EXPECT_FALSE(unit->state().settings.calibration.finished);
}

TEST_F(AutoCalThreadTest, AFailureEndsTheRun) {
    unit->setCalibrationOptions({std::chrono::milliseconds(400), irc_failure::kDelay});
    thread.start(kIrcModuleEq, 0x0003, 0);
    thread.join();
    EXPECT_EQ(end, static_cast<int>(IrcRunEnd::Reported));
    EXPECT_EQ(state.status, irc_status::kFailed);
    EXPECT_EQ(requests(dsp_item::kIrcSpectrum), 0u);
}

TEST_F(AutoCalThreadTest, AUnitPulledOutEndsTheRun) {
    // The unit goes after the module, the start and a few status requests.
    unit->unplugAtFrame(5);
    thread.start(kIrcModuleEq, 0x0001, 0);
    thread.join();
    EXPECT_EQ(end, static_cast<int>(IrcRunEnd::UnitLost));
    EXPECT_FALSE(state.running);
}

}  // namespace
}  // namespace oberin
