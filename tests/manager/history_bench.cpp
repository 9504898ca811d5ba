// The history's costs, through the manager against the simulated unit:
// - an undo of one band edit, from the call until its write reaches the unit (no link delay),
//   with the model, controls and graph refreshed on the way; median and 99th percentile;
// - the difference of two whole tunes (every value differs somewhere), as changed values and
//   as the writes that carry them.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "model/tune_values.h"
#include "tests/manager/manager_fixture.h"
#include "tests/support/whole_unit_profiles.h"
#include "transfer/difference_push.h"

namespace oberin::test {
namespace {

using Clock = std::chrono::steady_clock;

double percentile(std::vector<double>& values, double q) {
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1,
                           static_cast<std::size_t>(q * static_cast<double>(values.size())))];
}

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

}  // namespace
}  // namespace oberin::test

BENCHMARK_MAIN();
