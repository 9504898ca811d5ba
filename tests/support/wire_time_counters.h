#pragma once

#include <benchmark/benchmark.h>

namespace oberin {

// The figures of a transfer over the simulated link at 1 ms per report: the time spent, the
// fixed waits (counted, not slept) and the reports on the wire. Sets the iteration's time to the
// wall time (spent + waits) and the counters wire_ms, waits_ms, wall_ms, ratio (wall against wire
// plus waits) and exchange_ratio (the exchanges alone against the wire).
inline void setWireTimeCounters(benchmark::State& state, double spentSeconds, double waitSeconds,
                                double reports) {
    const double wire = reports * 1e-3;
    state.SetIterationTime(spentSeconds + waitSeconds);
    state.counters["reports"] = reports;
    state.counters["wire_ms"] = wire * 1e3;
    state.counters["waits_ms"] = waitSeconds * 1e3;
    state.counters["wall_ms"] = (spentSeconds + waitSeconds) * 1e3;
    state.counters["ratio"] = (spentSeconds + waitSeconds) / (wire + waitSeconds);
    state.counters["exchange_ratio"] = spentSeconds / wire;
}

}  // namespace oberin
