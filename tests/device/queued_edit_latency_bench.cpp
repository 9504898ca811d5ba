// Latency of a queued edit: from the enqueue on the calling thread to the write reaching the
// transport, against the simulated unit with no link delay. Reports the median and the 99th
// percentile in microseconds.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "device/dsp_device.h"
#include "sim/sim_transport.h"

namespace oberin {
namespace {

void BM_QueuedEditLatency(benchmark::State& state) {
    auto unit = std::make_shared<sim::SimUnit>(systemClock(), sim::SimTiming{{}, {}});
    DspDevice device(std::make_unique<sim::SimTransport>(unit));
    device.OpenHIDDevice();
    device.EnableSend();
    std::vector<double> latencies;
    const std::uint8_t payload[] = {0, 0, 2, 5, 0x03, 0xE8, 5, 8, 14, 5};
    for (auto _ : state) {
        const std::uint64_t before = unit->frameCount();
        const auto start = std::chrono::steady_clock::now();
        device.deliver(1, 6, 0xBB, payload, Delivery::Queued);
        while (unit->frameCount() == before) {
        }
        const auto end = std::chrono::steady_clock::now();
        latencies.push_back(std::chrono::duration<double, std::micro>(end - start).count());
        state.PauseTiming();
        // Let the worker finish its read and go back to waiting, as between two real edits.
        std::this_thread::sleep_for(std::chrono::microseconds(200));
        state.ResumeTiming();
    }
    if (latencies.empty()) {
        return;
    }
    std::sort(latencies.begin(), latencies.end());
    const auto at = [&](double q) {
        return latencies[std::min(
            latencies.size() - 1,
            static_cast<std::size_t>(q * static_cast<double>(latencies.size())))];
    };
    state.counters["median_us"] = at(0.5);
    state.counters["p99_us"] = at(0.99);
    device.CloseHIDDevice(false);
}
BENCHMARK(BM_QueuedEditLatency)->Iterations(2000)->UseRealTime();

}  // namespace
}  // namespace oberin

BENCHMARK_MAIN();
