// One channel with two order-8 crossovers and 31 active bands, computed by the production code
// and by a literal evaluation: every section evaluated on its own with complex Horner
// polynomials, a sine, a cosine, a phase and a logarithm per point, and its own scratch array.
// The program first checks that both agree to 1e-9 dB at every point.
#include <benchmark/benchmark.h>

#include <cmath>
#include <complex>
#include <cstdio>
#include <memory>
#include <numbers>
#include <vector>

#include "graph/channel_response.h"
#include "graph/frequency_grid.h"
#include "graph/response.h"

namespace oberin {
namespace {

// The literal section evaluation: dB of one section at every point, phase over the
// frequencies.
void literalSection(const Biquad& s, std::vector<double>& freqInPhaseOut,
                    std::vector<double>& out) {
    const size_t n = freqInPhaseOut.size();
    const double fref = freqInPhaseOut[n - 2];
    for (size_t p = 0; p < n; ++p) {
        const double w = std::numbers::pi * freqInPhaseOut[p] / fref;
        const std::complex<double> x(std::cos(w), -std::sin(w));
        std::complex<double> num = s.b[2];
        num = num * x + s.b[1];
        num = num * x + s.b[0];
        std::complex<double> den = s.a[2];
        den = den * x + s.a[1];
        den = den * x + 1.0;
        const std::complex<double> h = num / den;
        double power = std::norm(h);
        double phase = std::atan2(h.imag(), h.real());
        if (std::fabs(power) <= 1e-8) {
            power = 1e-40;
            phase = 0.0;
        }
        out[p] = 10.0 * std::log10(power);
        freqInPhaseOut[p] = phase;
    }
}

// Adds one section to `acc`, with the copy-in/copy-back of the frequency array every caller of
// the literal evaluation does.
void addLiteralSection(const Biquad& s, std::vector<double>& freq, std::vector<double>& acc) {
    const std::vector<double> saved = freq;
    std::vector<double> scratch(freq.size());
    literalSection(s, freq, scratch);
    freq = saved;
    for (size_t p = 0; p < acc.size(); ++p) {
        acc[p] += scratch[p];
    }
}

void literalFilter(PassBand band, const FilterSettings& f, std::vector<double>& freq,
                   std::vector<double>& out) {
    std::fill(out.begin(), out.end(), 0.0);
    if (f.bypass == 1) {
        return;
    }
    for (const SectionDescriptor& d : DesignCrossoverSections(band, f.fs, f.slope, f.type)) {
        if (d.kind == kSectionFirstOrder || d.kind == kSectionSecondOrder) {
            addLiteralSection(SectionCoefficients(band, d), freq, out);
        }
    }
}

void literalChannel(SceneProfile& p, int c, bool eqBypassed) {
    std::vector<double> freq(kResponsePoints);
    BuildFrequencyGrid(48000.0, freq);
    std::vector<double> hp(kResponsePoints), lp(kResponsePoints), band(kResponsePoints);
    const CrossoverSettings x = p.channels[c].crossover;
    literalFilter(PassBand::HighPass, x.hp, freq, hp);
    literalFilter(PassBand::LowPass, x.lp, freq, lp);
    for (int b = 0; b < p.channels[c].eqSize; ++b) {
        const EqBand& e = p.bandsOf(c)[b];
        const double gain = eqBypassed ? 0.0 : (e.enable == 1 ? e.gain : 0.0);
        std::fill(band.begin(), band.end(), 0.0);
        addLiteralSection(DesignPeakingBiquad(48000.0, e.freq, gain, e.q), freq, band);
        for (size_t i = 0; i < kResponsePoints; ++i) {
            if (b == 0) {
                p.curveFreq[c][i] = freq[i];
                p.curveDb[c][i] = hp[i] + lp[i] + band[i];
            } else {
                p.curveDb[c][i] += band[i];
            }
        }
    }
}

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
        const auto literal = busyProfile(type);
        ComputeChannelResponse(*production, 0, false);
        literalChannel(*literal, 0, false);
        for (size_t i = 0; i < kResponsePoints; ++i) {
            const double diff = std::fabs(production->curveDb[0][i] - literal->curveDb[0][i]);
            if (!(diff <= 1e-9) || production->curveFreq[0][i] != literal->curveFreq[0][i]) {
                std::fprintf(stderr, "type %d point %zu: production %.17g literal %.17g\n", type, i,
                             production->curveDb[0][i], literal->curveDb[0][i]);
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
        literalChannel(*p, 0, false);
        benchmark::DoNotOptimize(p->curveDb[0].data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ChannelResponseLiteral)->Unit(benchmark::kMicrosecond);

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
