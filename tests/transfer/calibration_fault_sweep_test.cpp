// A calibration run without its window against the simulated unit in fake time, with a fault on
// each of its exchanges in turn (tests/support/fault_sweep.h): every run ends, within one
// time-out of the fault; a unit pulled out ends it as lost with nothing to apply; a run that
// ends with a result brings it whole, and applying it reaches the unit.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <variant>
#include <vector>

#include "device/calibration_status.h"
#include "device/dsp_device.h"
#include "device/unit_event_sink.h"
#include "model/scene_profile.h"
#include "response/calibration_plot_geometry.h"
#include "sim/sim_transport.h"
#include "sim/sim_unit.h"
#include "tests/support/fake_clock.h"
#include "tests/support/fault_sweep.h"
#include "transfer/calibration_run.h"

namespace oberin {
namespace {

constexpr int kNoEnd = -1;
constexpr std::uint16_t kChannels = 0x0005;
constexpr int kEqMode = 3;

// Hands each calibration report to the run, as the window does.
class RunFeeder final : public UnitEventSink {
public:
    explicit RunFeeder(CalibrationRun& run) : run_(run) {}
    void publish(UnitRecord record) override {
        if (const auto status = calibrationStatusOf(record)) {
            run_.take(*status);
            return;
        }
        std::visit(
            [this](const auto& r) {
                if constexpr (requires { run_.take(r); }) {
                    run_.take(r);
                }
            },
            record);
    }

private:
    CalibrationRun& run_;
};

// One run on a unit of its own, with a fault planned (or none).
struct FaultedRun {
    FaultedRun() {
        live.outputs = {6, 12, 15, 18, 0, 22};
        unit->setCalibrationOptions({std::chrono::milliseconds(1000), std::nullopt});
        device.OpenHIDDevice();
        device.setEventSink(&feeder);
    }
    ~FaultedRun() {
        run.reset();
        device.setEventSink(nullptr);
    }

    // Starts the run and waits (in real time, generously) for the poller's end.
    bool runToEnd() {
        const auto started = clock.now();
        run->startOrStop(kChannels, kEqMode, {});
        for (int i = 0; i < 2000 && end.load() == kNoEnd; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        took = clock.now() - started;
        return end.load() != kNoEnd;
    }

    FakeClock clock;
    std::shared_ptr<sim::SimUnit> unit =
        std::make_shared<sim::SimUnit>(clock, sim::SimTiming{{}, std::chrono::seconds(11)});
    DspDevice device{std::make_unique<sim::SimTransport>(unit), clock};
    SceneProfile live;
    std::atomic<int> end{kNoEnd};
    std::unique_ptr<CalibrationRun> run = std::make_unique<CalibrationRun>(
        device, clock, live,
        AutoCalThread::Hooks{[](int) {}, [this](IrcRunEnd e) { end = static_cast<int>(e); }});
    RunFeeder feeder{*run};
    Clock::duration took{};
};

// The measured curves of the calibrated outputs (0 and 2) differ from flat ones.
bool measuredWhole(const CalibrationRun& run) {
    const CalibrationResults flat;
    const auto measured = [](const CalibrationResults& r, int c) {
        const auto begin = r.measuredDb().begin() + c * kMeasuredPoints;
        return std::vector<double>(begin, begin + kMeasuredPoints);
    };
    return measured(run.results(), 0) != measured(flat, 0) &&
           measured(run.results(), 2) != measured(flat, 2);
}

TEST(CalibrationFaultSweep, EveryRunEndsAndAResultIsWhole) {
    FaultedRun clean;
    ASSERT_TRUE(clean.runToEnd());
    ASSERT_EQ(clean.end.load(), static_cast<int>(IrcRunEnd::Reported));
    ASSERT_TRUE(clean.run->resultReady());
    ASSERT_TRUE(measuredWhole(*clean.run));
    const auto length = static_cast<int>(clean.unit->frameCount());
    // The poller looks again once per cycle of a second.
    const auto longest = clean.took + test::kOneTimeOut + std::chrono::seconds(1);

    test::sweepFaults(length, [&](int step, sim::AnswerFault fault) {
        FaultedRun r;
        r.unit->injectFaultAt(step, fault);
        ASSERT_TRUE(r.runToEnd());
        EXPECT_LE(r.took, longest);
        EXPECT_FALSE(r.run->running());
        if (r.end.load() == static_cast<int>(IrcRunEnd::UnitLost)) {
            EXPECT_FALSE(r.run->resultReady());
            return;
        }
        EXPECT_TRUE(sim::answerFaultKind(fault).staysPlugged);
        ASSERT_EQ(r.end.load(), static_cast<int>(IrcRunEnd::Reported));
        if (!r.run->resultReady()) {
            return;  // the run ended with its failure said
        }
        // Every calibrated output's measured curve arrived: the result to apply is whole.
        EXPECT_TRUE(measuredWhole(*r.run));
        const CalibrationChange applied = r.run->apply();
        if (applied.applied) {
            EXPECT_FALSE(r.unit->state().settings.calibration.active);
        }
    });
}

}  // namespace
}  // namespace oberin
