// The history's costs, through the manager against the simulated unit:
// - an undo of one band edit, from the call until its write reaches the unit (no link delay),
//   with the model, controls and graph refreshed on the way; median and 99th percentile;
// - the difference of two whole tunes (every value differs somewhere), as changed values and
//   as the writes that carry them;
// - an A/B switch between two tunes that differ in 10 band gains, over a link of 1 ms per
//   report, from the call until the unit has the last write, against the wire time of those
//   writes (each a write and its answer, one report period each).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "model/tune_values.h"
#include "tests/manager/manager_fixture.h"
#include "tests/support/percentile.h"
#include "tests/support/whole_unit_profiles.h"
#include "transfer/difference_push.h"

namespace oberin::test {
namespace {

using Clock = std::chrono::steady_clock;

void BM_UndoToFrame(benchmark::State& state) {
    ManagerFixture f(systemClock(), sim::SimTiming{{}, {}});
    f.type("eq_gain_3", "2", 3);
    f.sent();
    std::vector<double> latencies;
    int value = 30;
    const ControlEvent move{std::string(notify::kMoveValueChanged), "eq_slider_17", 17};
    for (auto _ : state) {
        state.PauseTiming();
        value = value == 30 ? 31 : 30;
        f.controls.setValue("eq_slider_17", value);
        f.manager->handle(move);
        f.sent();
        std::this_thread::sleep_for(std::chrono::microseconds(300));
        const std::uint64_t before = f.unit->frameCount();
        state.ResumeTiming();
        const auto start = Clock::now();
        f.manager->undo();
        while (f.unit->frameCount() == before) {
        }
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        latencies.push_back(seconds * 1e6);
        state.SetIterationTime(seconds);
    }
    if (!latencies.empty()) {
        state.counters["median_us"] = percentile(latencies, 0.5);
        state.counters["p99_us"] = percentile(latencies, 0.99);
    }
}
BENCHMARK(BM_UndoToFrame)->Iterations(500)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_TuneDifference(benchmark::State& state) {
    const auto a = Generator(1).wholeUnit();
    const auto b = Generator(2).wholeUnit();
    for (auto _ : state) {
        benchmark::DoNotOptimize(tuneDifference(a->live, b->live));
    }
}
BENCHMARK(BM_TuneDifference)->Unit(benchmark::kMicrosecond);

void BM_DifferenceWrites(benchmark::State& state) {
    const auto a = Generator(1).wholeUnit();
    const auto b = Generator(2).wholeUnit();
    for (auto _ : state) {
        benchmark::DoNotOptimize(differenceWrites(a->live, b->live, 4));
    }
}
BENCHMARK(BM_DifferenceWrites)->Unit(benchmark::kMicrosecond);

void BM_AbSwitchTenBands(benchmark::State& state) {
    constexpr auto kPeriod = std::chrono::milliseconds(1);
    ManagerFixture f(systemClock(), sim::SimTiming{kPeriod, std::chrono::milliseconds(11000)});
    EqualizerManager& m = *f.manager;
    using Slot = TuneSnapshots::Slot;
    f.type("eq_gain_0", "1", 0);
    m.snapshots().assign(Slot::A, m.snapshots().take("A", m.data().live));
    for (int b = 10; b < 20; ++b) {
        f.type("eq_gain_" + std::to_string(b), "3", b);
    }
    m.snapshots().assign(Slot::B, m.snapshots().take("B", m.data().live));
    f.sent();
    constexpr std::uint64_t kWrites = 10;
    std::vector<double> ratios;
    Slot next = Slot::A;
    for (auto _ : state) {
        const std::uint64_t before = f.unit->frameCount();
        const auto start = Clock::now();
        m.playSnapshot(next, false);
        while (f.unit->frameCount() < before + kWrites) {
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        const auto frames = f.unit->receivedFrames();
        const double seconds = std::chrono::duration<double>(frames.back().at - start).count();
        state.SetIterationTime(seconds);
        const double wire =
            static_cast<double>(2 * kWrites - 1) * std::chrono::duration<double>(kPeriod).count();
        ratios.push_back(seconds / wire);
        state.PauseTiming();
        next = next == Slot::A ? Slot::B : Slot::A;
        std::this_thread::sleep_for(3 * kPeriod);  // the last answer is read
        state.ResumeTiming();
    }
    if (!ratios.empty()) {
        state.counters["median_ratio"] = percentile(ratios, 0.5);
        state.counters["wire_ms"] = static_cast<double>(2 * kWrites - 1);
    }
}
BENCHMARK(BM_AbSwitchTenBands)->Iterations(20)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace oberin::test

BENCHMARK_MAIN();
