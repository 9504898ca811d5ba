#include "tests/support/literal_response.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>
#include <vector>

#include "response/crossover_design.h"
#include "response/frequency_grid.h"
#include "response/peaking_design.h"

namespace oberin {
namespace {

constexpr double kSampleRate = 48000.0;

// One section's dB at every point; the phase replaces the frequency, as the literal evaluation
// returns it.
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
        if (std::fabs(power) <= 1e-8) {  // -80 dB: the section is floored at -400 dB
            power = 1e-40;
            phase = 0.0;
        }
        out[p] = 10.0 * std::log10(power);
        freqInPhaseOut[p] = phase;
    }
}

// Adds one section to `acc`, with the copy-in and copy-back of the frequency array that every
// caller of the literal evaluation makes.
template <size_t N>
void addSection(const Biquad& s, std::vector<double>& freq, std::array<double, N>& acc) {
    const std::vector<double> saved = freq;
    std::vector<double> scratch(freq.size());
    literalSection(s, freq, scratch);
    freq = saved;
    for (size_t p = 0; p < acc.size(); ++p) {
        acc[p] += scratch[p];
    }
}

}  // namespace

LiteralCurve literalChannelResponse(const SceneProfile& profile, int channel, bool eqBypassed) {
    std::vector<double> freq(kResponsePoints);
    BuildFrequencyGrid(kSampleRate, freq);
    LiteralCurve curve;
    const ChannelSettings& ch = profile.channels[channel];
    for (const auto& [band, f] : {std::pair{PassBand::HighPass, ch.crossover.hp},
                                  std::pair{PassBand::LowPass, ch.crossover.lp}}) {
        if (f.bypass == 1) {
            continue;
        }
        for (const SectionDescriptor& d : DesignCrossoverSections(band, f.fs, f.slope, f.type)) {
            if (d.kind == kSectionFirstOrder || d.kind == kSectionSecondOrder) {
                addSection(SectionCoefficients(band, d), freq, curve.db);
            }
        }
    }
    for (int b = 0; b < ch.eqSize; ++b) {
        const EqBand& e = profile.bandsOf(channel)[b];
        const double gain = (eqBypassed || e.enable != 1) ? 0.0 : e.gain;
        addSection(DesignPeakingBiquad(kSampleRate, e.freq, gain, e.q), freq, curve.db);
    }
    std::copy(freq.begin(), freq.end(), curve.freq.begin());
    return curve;
}

}  // namespace oberin
