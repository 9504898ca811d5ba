// Band edits measured through the manager against the simulated unit:
// - a band slider move, from the notification to the EQ_Ctrl frame at the transport (no link
//   delay), with the model update and the graph refresh on the way; median and 99th percentile;
// - the mode switch's burst of band writes (Q reset on every band of every channel), from the
//   click until the unit has the last write, over a link of 1 ms per report; against the wire
//   time of those exchanges (each a write and its answer, one report period each). The unit's
//   clock is the system clock, so the arrival it notes is comparable with the start.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

#include "tests/manager/manager_fixture.h"
#include "tests/support/percentile.h"

namespace oberin::test {
namespace {

using Clock = std::chrono::steady_clock;

void BM_SliderMoveToFrame(benchmark::State& state) {
    ManagerFixture f(systemClock(), sim::SimTiming{{}, {}});
    // Another band keeps the EQ active, so every move sends one EQ_Ctrl and nothing else.
    f.type("eq_gain_3", "2", 3);
    f.sent();
    std::vector<double> latencies;
    int value = 30;
    const ControlEvent move{std::string(notify::kMoveValueChanged), "eq_slider_17", 17};
    for (auto _ : state) {
        value = value == 30 ? 31 : 30;
        f.controls.setValue("eq_slider_17", value);
        const std::uint64_t before = f.unit->frameCount();
        const auto start = Clock::now();
        f.manager->handle(move);
        while (f.unit->frameCount() == before) {
        }
        const auto end = Clock::now();
        const double seconds = std::chrono::duration<double>(end - start).count();
        latencies.push_back(seconds * 1e6);
        state.SetIterationTime(seconds);
        state.PauseTiming();
        // The worker finishes its read and waits again, as between two moves of a hand.
        std::this_thread::sleep_for(std::chrono::microseconds(300));
        state.ResumeTiming();
    }
    if (!latencies.empty()) {
        state.counters["median_us"] = percentile(latencies, 0.5);
        state.counters["p99_us"] = percentile(latencies, 0.99);
    }
}
BENCHMARK(BM_SliderMoveToFrame)->Iterations(2000)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_ModeSwitchBurst(benchmark::State& state) {
    constexpr auto kPeriod = std::chrono::milliseconds(1);
    ManagerFixture f(systemClock(), sim::SimTiming{kPeriod, std::chrono::milliseconds(11000)});
    std::vector<double> ratios;
    std::vector<double> gaps;
    for (auto _ : state) {
        state.PauseTiming();
        // Every band of every channel off the default Q: the switch rewrites all of them.
        for (auto& bands : f.manager->data().live.bands) {
            for (EqBand& b : bands) {
                b.q = 2.0f;
            }
        }
        f.prompt.answers = {true};
        const std::uint64_t before = f.unit->frameCount();
        const std::uint64_t writes = kOutputChannels * kEqBands;
        state.ResumeTiming();
        const auto start = Clock::now();
        f.notify(notify::kClick, "btn_arg_eq", -1);
        // Polled coarsely, so the waiting does not take the worker's processor; the end is the
        // moment the unit received the last write, as its own clock (the system clock) noted.
        while (f.unit->frameCount() < before + writes) {
            std::this_thread::sleep_for(kPeriod);
        }
        const auto frames = f.unit->receivedFrames();
        const double seconds = std::chrono::duration<double>(frames.back().at - start).count();
        state.SetIterationTime(seconds);
        // The steady rate apart from the machine's other load: the median time between two
        // writes reaching the unit.
        for (std::size_t i = frames.size() - std::min<std::size_t>(frames.size(), writes) + 1;
             i < frames.size(); ++i) {
            gaps.push_back(
                std::chrono::duration<double, std::milli>(frames[i].at - frames[i - 1].at).count());
        }
        // Each write takes one period on the bus and its answer one more before the next write
        // goes out; the last write is counted to its arrival.
        const double wire =
            static_cast<double>(2 * writes - 1) * std::chrono::duration<double>(kPeriod).count();
        ratios.push_back(seconds / wire);
        state.counters["writes"] = static_cast<double>(writes);
        state.counters["wire_ms"] = wire * 1e3;
        // Let the last answer be read before the next burst.
        std::this_thread::sleep_for(3 * kPeriod);
    }
    if (!ratios.empty()) {
        state.counters["median_ratio"] = percentile(ratios, 0.5);
        state.counters["exchange_ms"] = percentile(gaps, 0.5);
    }
}
BENCHMARK(BM_ModeSwitchBurst)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace oberin::test

BENCHMARK_MAIN();
