// One channel with two order-8 crossovers and 31 active bands, computed by the production code
// and by a literal evaluation: every section evaluated on its own with complex Horner
// polynomials, a sine, a cosine, a phase and a logarithm per point, and its own scratch array.
// The program first checks that both agree to 1e-9 dB at every point. Then the complex chain
// (phase and group delay besides), alone and for six channels and a sum.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <memory>

#include "response/channel_response.h"
#include "response/complex_response.h"
#include "response/crossover_design.h"
#include "tests/support/literal_response.h"

namespace oberin {
namespace {

// The production curve must equal the literal one to this many dB at every point.
constexpr double kAgreementDb = 1e-9;

std::unique_ptr<SceneProfile> busyProfile(int type) {
    auto p = std::make_unique<SceneProfile>();
    ChannelSettings& ch = p->channels[0];
    ch.crossover.setHpFreq(60);
    ch.crossover.setHpType(type);
    ch.crossover.setHpSlope(8);
    ch.crossover.setLpFreq(9000);
    ch.crossover.setLpType(type);
    ch.crossover.setLpSlope(8);
    auto bands = p->bandsOf(0);
    for (int b = 0; b < kEqBands; ++b) {
        bands[b].gain = static_cast<float>(((b * 5) % 13) - 6) + 0.5f;
        bands[b].q = 0.7f + 0.25f * static_cast<float>(b % 30);
        bands[b].enable = 1;
    }
    ch.bypass = 0;
    return p;
}

bool productionMatchesLiteral() {
    double worst = 0.0;
    for (const int type : {kTypeButterworth, kTypeLinkwitzRiley, kTypeBessel}) {
        const auto production = busyProfile(type);
        ComputeChannelResponse(*production, 0, false);
        const LiteralCurve literal = literalChannelResponse(*production, 0, false);
        for (size_t i = 0; i < kResponsePoints; ++i) {
            const double diff = std::fabs(production->curveDb[0][i] - literal.db[i]);
            if (!(diff <= kAgreementDb) || production->curveFreq[0][i] != literal.freq[i]) {
                std::fprintf(stderr, "type %d point %zu: production %.17g literal %.17g\n", type, i,
                             production->curveDb[0][i], literal.db[i]);
                return false;
            }
            worst = std::max(worst, diff);
        }
    }
    std::printf("production and literal agree at every point (largest difference %.3g dB)\n",
                worst);
    return true;
}

void BM_ChannelResponseProduction(benchmark::State& state) {
    const auto p = busyProfile(kTypeButterworth);
    for (auto _ : state) {
        ComputeChannelResponse(*p, 0, false);
        benchmark::DoNotOptimize(p->curveDb[0].data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ChannelResponseProduction)->Unit(benchmark::kMicrosecond);

void BM_ChannelResponseLiteral(benchmark::State& state) {
    const auto p = busyProfile(kTypeButterworth);
    for (auto _ : state) {
        const LiteralCurve curve = literalChannelResponse(*p, 0, false);
        benchmark::DoNotOptimize(curve.db.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ChannelResponseLiteral)->Unit(benchmark::kMicrosecond);

// The same channel as a complex response with its group delay: level, phase and delay views.
void BM_ChannelChainComplex(benchmark::State& state) {
    const auto p = busyProfile(kTypeButterworth);
    for (auto _ : state) {
        const ComplexResponse r = channelChainResponse(*p, 0);
        benchmark::DoNotOptimize(r.h.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ChannelChainComplex)->Unit(benchmark::kMicrosecond);

// What a drag recomputes with the sum shown: six busy channels, then the sum of two of them.
void BM_SixChannelsAndASum(benchmark::State& state) {
    auto p = busyProfile(kTypeLinkwitzRiley);
    for (std::size_t c = 1; c < kOutputChannels; ++c) {
        p->channels[c] = p->channels[0];
        std::copy(p->bandsOf(0).begin(), p->bandsOf(0).end(),
                  p->bandsOf(static_cast<int>(c)).begin());
    }
    for (auto _ : state) {
        std::array<ComplexResponse, kOutputChannels> each;
        for (int c = 0; c < kOutputChannels; ++c) {
            each[static_cast<std::size_t>(c)] = channelChainResponse(*p, c);
        }
        ComplexResponse sum = each[0];
        sum += each[1];
        benchmark::DoNotOptimize(sum.h.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_SixChannelsAndASum)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

}  // namespace
}  // namespace oberin

int main(int argc, char** argv) {
    if (!oberin::productionMatchesLiteral()) {
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
