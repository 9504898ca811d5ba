// The latest value wins in the queue: against a simulated unit on a slow link, in fake time
// that only the test moves, queued writes to one target while the worker is busy leave one
// waiting write, and writes to other targets keep their order.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include "common/debug_log.h"
#include "device/dsp_device.h"
#include "device/unit_commands.h"
#include "device/value_encoding.h"
#include "sim/sim_transport.h"
#include "sim/sim_unit.h"
#include "tests/support/stepped_clock.h"

namespace oberin {
namespace {

using namespace std::chrono_literals;

// A link that carries one report each way per 50 ms: each queued write costs 100 ms of fake
// time, far longer than a slider takes to move on.
constexpr auto kSlowFrame = 50ms;

class QueueCoalescingTest : public ::testing::Test {
protected:
    QueueCoalescingTest()
        : unit_(std::make_shared<sim::SimUnit>(clock_, sim::SimTiming{kSlowFrame, 11000ms})),
          device_(std::make_unique<DspDevice>(std::make_unique<sim::SimTransport>(unit_), clock_)) {
        device_->OpenHIDDevice();
        device_->EnableSend();
    }
    ~QueueCoalescingTest() override {
        // Whatever a failed test left waiting runs to the end instead of holding the worker.
        clock_.runFree();
        device_.reset();
    }

    // Queues a first write and waits until the worker is stuck sending it over the slow link;
    // what the test queues next waits behind it.
    void holdTheWorker() {
        UnitCommands(*device_).Filter_Ctrl(0, 0, 5, 1, 20000, 0, 1, Delivery::Queued);
        ASSERT_TRUE(clock_.waitForSleepers(1));
    }

    // Lets the unit run and returns every frame it received, once the queue is empty: a queued
    // read goes last, and the queue is first in, first out.
    std::vector<sim::SimFrame> drain() {
        clock_.runFree();
        UnitCommands(*device_).Get_Input_Noise(0, 0, Delivery::Queued);
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        std::vector<sim::SimFrame> frames;
        while (std::chrono::steady_clock::now() < deadline) {
            frames.clear();
            for (const auto& r : unit_->receivedFrames()) {
                frames.push_back(r.frame);
            }
            if (!frames.empty() && frames.back().subcmd == dsp_item::kInputNoise) {
                frames.pop_back();
                return frames;
            }
            std::this_thread::sleep_for(1ms);
        }
        ADD_FAILURE() << "the queue did not drain";
        return frames;
    }

    static float gainOf(const sim::SimFrame& eqFrame) {
        return decodeEqGain(eqFrame.payload[8], eqFrame.payload[9]);
    }
    // A slider position of the band's gain: -20.0 to +12.0 dB in tenths.
    static float sliderGain(int move) { return static_cast<float>(move % 321 - 200) / 10.0f; }

    SteppedClock clock_;
    std::shared_ptr<sim::SimUnit> unit_;
    std::unique_ptr<DspDevice> device_;
};

TEST_F(QueueCoalescingTest, TwoHundredSliderMovesSendTheFirstAndTheLast) {
    holdTheWorker();
    constexpr int kMoves = 200;
    for (int move = 0; move < kMoves; ++move) {
        ASSERT_EQ(UnitCommands(*device_).EQ_Ctrl(0, 0, 2, 5, 1000, 5.8f, sliderGain(move),
                                                 Delivery::Queued),
                  DspResult::Queued);
    }
    const auto frames = drain();

    // The held write, then one write of the band: the last move.
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[1].subcmd, dsp_item::kEq);
    const auto last = encodeEqGain(sliderGain(kMoves - 1));
    EXPECT_EQ(frames[1].payload[8], last[0]);
    EXPECT_EQ(frames[1].payload[9], last[1]);
    const auto band = unit_->state().settings.scenes[0].outputs[2].bands[5];
    EXPECT_EQ(band[4], last[0]);
    EXPECT_EQ(band[5], last[1]);
}

TEST_F(QueueCoalescingTest, WritesToOtherTargetsKeepTheOrderOfTheirFirstWrite) {
    holdTheWorker();
    const std::array<float, 1> trimA{5.0f};
    const std::array<float, 1> trimB{9.0f};
    UnitCommands(*device_).EQ_Ctrl(0, 0, 2, 5, 1000, 5.8f, -1.0f, Delivery::Queued);  // band 5 ...
    UnitCommands(*device_).Filter_Ctrl(0, 0, 2, 2, 100, 2, 1, Delivery::Queued);  // high-pass ...
    UnitCommands(*device_).EQ_Ctrl(0, 0, 2, 5, 1000, 5.8f, -2.0f,
                                   Delivery::Queued);                       // band 5 again
    UnitCommands(*device_).Trim_Ctrl(0, 0, 3, 3, trimA, Delivery::Queued);  // trim of channel 3 ...
    UnitCommands(*device_).EQ_Ctrl(0, 0, 2, 6, 1250, 5.8f, 4.0f, Delivery::Queued);   // band 6
    UnitCommands(*device_).EQ_Ctrl(0, 0, 2, 5, 1000, 5.8f, -3.0f, Delivery::Queued);  // band 5 last
    UnitCommands(*device_).Filter_Ctrl(0, 0, 2, 2, 200, 2, 1, Delivery::Queued);  // high-pass last
    UnitCommands(*device_).Trim_Ctrl(0, 0, 3, 3, trimB, Delivery::Queued);        // trim last
    const auto frames = drain();

    ASSERT_EQ(frames.size(), 5u);
    std::vector<std::uint8_t> items;
    for (const auto& f : frames) {
        items.push_back(f.subcmd);
    }
    EXPECT_EQ(items, (std::vector<std::uint8_t>{dsp_item::kFilter, dsp_item::kEq, dsp_item::kFilter,
                                                dsp_item::kTrim, dsp_item::kEq}));
    EXPECT_EQ(frames[1].payload[3], 5);  // band 5, at its last value
    EXPECT_FLOAT_EQ(gainOf(frames[1]), -3.0f);
    EXPECT_EQ(frames[2].payload[6], 200);  // the last high-pass corner
    EXPECT_EQ(frames[3].payload[4], 9);    // the last trim
    EXPECT_EQ(frames[4].payload[3], 6);

    const sim::SimOutputChannel ch2 = unit_->state().settings.scenes[0].outputs[2];
    EXPECT_EQ(ch2.highPass.frequency, 200);
    EXPECT_EQ(unit_->state().settings.scenes[0].outputs[3].gainDb, -9);
}

TEST_F(QueueCoalescingTest, SynchronousSendsAreNeverMerged) {
    holdTheWorker();
    UnitCommands(*device_).EQ_Ctrl(0, 0, 1, 0, 20, 5.8f, 1.0f,
                                   Delivery::Queued);  // waits in the queue
    // A synchronous write to the same target goes out as a frame of its own, whenever it gets
    // the wire.
    std::thread sync(
        [&] { UnitCommands(*device_).EQ_Ctrl(0, 0, 1, 0, 20, 5.8f, 2.0f, Delivery::Synchronous); });
    clock_.runFree();
    sync.join();
    const auto frames = drain();

    ASSERT_EQ(frames.size(), 3u);
    std::vector<float> gains;
    for (std::size_t i = 1; i < frames.size(); ++i) {
        gains.push_back(gainOf(frames[i]));
    }
    std::sort(gains.begin(), gains.end());
    EXPECT_EQ(gains, (std::vector<float>{1.0f, 2.0f}));
}

TEST_F(QueueCoalescingTest, AMergeIsLoggedInOneLine) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("oberin_merge_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    ASSERT_TRUE(debug_log::enable(dir / "save.log", false));
    holdTheWorker();
    UnitCommands(*device_).EQ_Ctrl(0, 0, 2, 5, 1000, 5.8f, 1.0f, Delivery::Queued);
    UnitCommands(*device_).EQ_Ctrl(0, 0, 2, 5, 1000, 5.8f, 2.0f, Delivery::Queued);
    drain();
    debug_log::disable();

    std::ifstream in(dir / "save.log");
    std::vector<std::string> merges;
    for (std::string line; std::getline(in, line);) {
        if (line.find("replaces the waiting one") != std::string::npos) {
            merges.push_back(line);
        }
    }
    std::filesystem::remove_all(dir);
    EXPECT_EQ(merges,
              (std::vector<std::string>{
                  "queue: write 0x01/0x06 replaces the waiting one to its target (1 of 1)"}));
}

}  // namespace
}  // namespace oberin
