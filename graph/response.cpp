#include "graph/response.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <cstring>
#include <numbers>

namespace oberin {
namespace {

double referenceFrequency(std::span<const double> freq) {
    // The standard grid ends with fs, so its next-to-last point is the Nyquist frequency.
    return freq.size() >= 2 ? freq[freq.size() - 2] : 24000.0;
}

// The angle table is padded to whole pairs of points.
constexpr size_t kPair = 2;
constexpr double kFoldAbove = 1e150;
constexpr double kFoldBelow = 1e-150;
// 10 / ln 10: dB from a natural logarithm of a power ratio.
constexpr double kDbPerNeper = 4.3429448190325182765112891891660508229439700580366656611;
// 10 log10(2^500): the dB value of one rescaling step.
constexpr double kRescaleDb = 500.0 * 3.0102999566398119521373889472449302676818988146210854131;

// Two points at a time. The operations are exactly those of `sectionPowers`, element by
// element, so the values are the same as the scalar evaluation's.
using Pair = double __attribute__((vector_size(16)));
using PairMask = long long __attribute__((vector_size(16)));

Pair load(const double* p) {
    Pair v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

Pair splat(double x) {
    return Pair{x, x};
}

Pair select(PairMask mask, Pair ifSet, Pair ifClear) {
    return (Pair)(((PairMask)ifSet & mask) | ((PairMask)ifClear & ~mask));
}

Pair polynomialPower(Pair p0, Pair p1, Pair p2, Pair c, Pair s) {
    const Pair tRe = p2 * c + p1;
    const Pair tIm = -(p2 * s);
    const Pair re = tRe * c + tIm * s + p0;
    const Pair im = tIm * c - tRe * s;
    return re * re + im * im;
}

// Brings products that near the end of the double range back by exact powers of two, keeping
// what was taken out in the dB sum. Rare, and free of calls so the loop keeps its registers.
void rescale(Pair& num, Pair& den, Pair& db) {
    const Pair above = splat(kFoldAbove), below = splat(kFoldBelow);
    const Pair down = splat(0x1p-500), up = splat(0x1p500), zero = splat(0.0);
    const Pair stepDb = splat(kRescaleDb);
    const PairMask numHigh = num > above, numLow = num < below;
    const PairMask denHigh = den > above, denLow = den < below;
    num *= select(numHigh, down, select(numLow, up, splat(1.0)));
    den *= select(denHigh, down, select(denLow, up, splat(1.0)));
    db += select(numHigh, stepDb, zero) - select(numLow, stepDb, zero) -
          select(denHigh, stepDb, zero) + select(denLow, stepDb, zero);
}

// 10 log10(num / den) of each lane.
Pair powerRatioDb(Pair num, Pair den) {
    const Pair ratio = num / den;
    return Pair{kDbPerNeper * std::log(ratio[0]), kDbPerNeper * std::log(ratio[1])};
}

}  // namespace

AngleTable::AngleTable(std::span<const double> freq)
    : size_(freq.size()),
      cosW_((freq.size() + kPair - 1) / kPair * kPair, 1.0),
      sinW_(cosW_.size(), 0.0) {
    const double fref = referenceFrequency(freq);
    for (size_t p = 0; p < freq.size(); ++p) {
        const double w = std::numbers::pi * freq[p] / fref;
        cosW_[p] = std::cos(w);
        sinW_[p] = std::sin(w);
    }
}

void SectionsResponseDb(std::span<const Biquad> sections, const AngleTable& angles,
                        std::span<double> outDb) {
    const size_t n = std::min(outDb.size(), angles.size());
    const Pair one = splat(1.0), zero = splat(0.0), floorDb = splat(kFloorDb);
    const Pair powerFloor = splat(kPowerFloor);
    const Pair above = splat(kFoldAbove), below = splat(kFoldBelow);
    // The sections' powers are multiplied, one logarithm per point; floored sections add
    // -400 dB each; a product nearing the end of the double range is folded into the sum.
    for (size_t i = 0; i < n; i += kPair) {
        const Pair c = load(angles.cosData() + i);
        const Pair s = load(angles.sinData() + i);
        Pair num = one, den = one, db = zero;
        for (const Biquad& q : sections) {
            const Pair pn = polynomialPower(splat(q.b[0]), splat(q.b[1]), splat(q.b[2]), c, s);
            const Pair pd = polynomialPower(one, splat(q.a[1]), splat(q.a[2]), c, s);
            const Pair nextNum = num * pn;
            const Pair nextDen = den * pd;
            // |H|^2 <= 1e-8, without a division per section.
            const PairMask floored = pn <= powerFloor * pd;
            const PairMask unusual = floored | (nextNum > above) | (nextNum < below) |
                                     (nextDen > above) | (nextDen < below);
            if ((unusual[0] | unusual[1]) == 0) {
                num = nextNum;
                den = nextDen;
                continue;
            }
            // Far in a stop band, or a product nearing the end of the double range: rare.
            num *= select(floored, one, pn);
            den *= select(floored, one, pd);
            db += select(floored, floorDb, zero);
            rescale(num, den, db);
        }
        const Pair total = db + powerRatioDb(num, den);
        outDb[i] = total[0];
        if (i + 1 < n) {
            outDb[i + 1] = total[1];
        }
    }
}

void CascadeResponse(std::span<const Biquad> sections, std::span<double> freqInPhaseOut,
                     std::span<double> outDb) {
    const double fref = referenceFrequency(freqInPhaseOut);
    const size_t n = std::min(outDb.size(), freqInPhaseOut.size());
    for (size_t p = 0; p < n; ++p) {
        const double w = std::numbers::pi * freqInPhaseOut[p] / fref;
        const double c = std::cos(w);
        const double s = std::sin(w);
        std::complex<double> h = 1.0;
        for (const Biquad& section : sections) {
            const ComplexValue num =
                evalSectionPolynomial(section.b[0], section.b[1], section.b[2], c, s);
            const ComplexValue den = evalSectionPolynomial(1.0, section.a[1], section.a[2], c, s);
            h *= std::complex<double>(num.re, num.im) / std::complex<double>(den.re, den.im);
        }
        double power = std::norm(h);
        double phase = std::atan2(h.imag(), h.real());
        if (std::fabs(power) <= kPowerFloor) {
            power = 1e-40;
            phase = 0.0;
        }
        outDb[p] = 10.0 * std::log10(power);
        freqInPhaseOut[p] = phase;
    }
}

size_t CrossoverBiquads(PassBand band, double fc, int slope, int type,
                        std::span<Biquad, kCrossoverSections> out) {
    size_t count = 0;
    for (const SectionDescriptor& d : DesignCrossoverSections(band, fc, slope, type)) {
        if (d.kind == kSectionFirstOrder || d.kind == kSectionSecondOrder) {
            out[count++] = SectionCoefficients(band, d);
        }
    }
    return count;
}

void CrossoverResponse(int selector, double /*sampleRate*/, double fc, int slope, int type,
                       std::span<const double> freq, std::span<double> outDb) {
    const PassBand band = selector == 1 ? PassBand::LowPass : PassBand::HighPass;
    std::array<Biquad, kCrossoverSections> sections;
    const size_t count = CrossoverBiquads(band, fc, slope, type, sections);
    SectionsResponseDb(std::span(sections).first(count), AngleTable(freq), outDb);
}

void HighPassResponse(double fc, int slope, int type, std::span<const double> freq,
                      std::span<double> outDb) {
    CrossoverResponse(2, 48000.0, fc, slope, type, freq, outDb);
}

void LowPassResponse(double fc, int slope, int type, std::span<const double> freq,
                     std::span<double> outDb) {
    CrossoverResponse(1, 48000.0, fc, slope, type, freq, outDb);
}

void PeakingResponse(double fs, double f0, double gainDb, double q, std::span<const double> freq,
                     std::span<double> outDb) {
    const Biquad band = DesignPeakingBiquad(fs, f0, gainDb, q);
    SectionsResponseDb(std::span(&band, 1), AngleTable(freq), outDb);
}

}  // namespace oberin
