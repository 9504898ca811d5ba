// Importing a file of 31 filters into an output: reading the text, making each peaking filter
// the unit's band of the same curve, fitting bands to the shelves, placing them.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "formats/eq_filter_text.h"
#include "formats/tune_import.h"

namespace {

// 29 peaking filters spread over the band, with a low and a high shelf.
std::string thirtyOneFilters() {
    std::string text = "Filter settings of a room measurement\nPreamp: -4 dB\n";
    char line[128];
    for (int k = 0; k < 29; ++k) {
        const double hz = 25.0 * std::pow(2.0, k * 0.33);
        std::snprintf(line, sizeof line, "Filter %d: ON PK Fc %.1f Hz Gain %.2f dB Q %.3f\n", k + 1,
                      hz, 6.0 * std::sin(k * 0.7), 1.0 + (k % 5) * 0.8);
        text += line;
    }
    text += "Filter 30: ON LS Fc 80 Hz Gain 3 dB\nFilter 31: ON HS Fc 9000 Hz Gain -2 dB\n";
    return text;
}

void BM_ImportThirtyOneFilters(benchmark::State& state) {
    const std::string text = thirtyOneFilters();
    const oberin::SceneProfile tune;
    int accepted = 0;
    for (auto _ : state) {
        const auto parsed = oberin::parseEqFilterText(text);
        const oberin::ImportPlan plan =
            oberin::planImport(tune, 0, oberin::importItems(*parsed.value, 0), 0.5);
        accepted = plan.accepted;
        benchmark::DoNotOptimize(plan.worstDb);
    }
    state.counters["accepted"] = accepted;
}
BENCHMARK(BM_ImportThirtyOneFilters)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
