#include "response/response.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <numbers>

#include "response/frequency_grid.h"

namespace oberin {
namespace {

double referenceFrequency(std::span<const double> freq) {
    // The standard grid ends with fs, so its next-to-last point is the Nyquist frequency.
    return freq.size() >= 2 ? freq[freq.size() - 2] : kResponseSampleRate / 2.0;
}

// Points are evaluated in blocks of this many; the angle table is padded to whole blocks.
// Each step of the evaluation is a plain loop over the block, which compilers turn into vector
// instructions of whatever width the target has.
constexpr size_t kBlock = 8;
using Block = std::array<double, kBlock>;

// GCC vectorises the section loop unasked. Clang's cost model turns it down for two-wide
// vectors although vectorised it runs about twice as fast, so clang is told; any other
// compiler gets the plain loop.
// Instrumented builds (sanitizers, fuzzing) may keep it from vectorising; that is no fault.
#if defined(__clang__)
#define OBERIN_VECTORIZE_LOOP _Pragma("clang loop vectorize(enable)")
#pragma clang diagnostic ignored "-Wpass-failed"
#else
#define OBERIN_VECTORIZE_LOOP
#endif

// A product of powers beyond these bounds is brought back by 2^500 before it can leave the
// double range (about 1e308) or lose precision in the subnormals (below about 1e-308).
constexpr double kFoldAbove = 1e150;
constexpr double kFoldBelow = 1e-150;
constexpr double kFoldDown = 0x1p-500;
constexpr double kFoldUp = 0x1p500;
// 10 / ln 10: dB from a natural logarithm of a power ratio.
constexpr double kDbPerNeper = 4.3429448190325182765112891891660508229439700580366656611;
// 10 log10(2^500): the dB value of one folding step.
constexpr double kFoldDb = 500.0 * 3.0102999566398119521373889472449302676818988146210854131;

// One point's product when a section is floored there or the product nears the end of the
// double range: rare, so handled point by point.
void foldPoint(double pn, double pd, double& num, double& den, double& db) {
    if (pn <= kPowerFloor * pd) {
        db += kFloorDb;
    } else {
        num *= pn;
        den *= pd;
    }
    if (num > kFoldAbove) {
        num *= kFoldDown;
        db += kFoldDb;
    } else if (num < kFoldBelow) {
        num *= kFoldUp;
        db -= kFoldDb;
    }
    if (den > kFoldAbove) {
        den *= kFoldDown;
        db -= kFoldDb;
    } else if (den < kFoldBelow) {
        den *= kFoldUp;
        db += kFoldDb;
    }
}

// The sections' responses summed in dB at the block's points. On x86-64 built by GCC it also
// comes in an AVX2 form, picked when the processor has it: the same operations in the same
// order (no fused multiply-add), four points per instruction instead of two. The sections' powers
// are multiplied, one logarithm per point; floored sections add -400 dB each.
#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__) && \
    !defined(__SANITIZE_ADDRESS__)
__attribute__((target_clones("avx2", "default")))
#endif
void blockResponseDb(std::span<const Biquad> sections, const double* c, const double* s,
                     Block& outDb) {
    Block num, den, db, pn, pd, unusual;
    num.fill(1.0);
    den.fill(1.0);
    db.fill(0.0);
    for (const Biquad& q : sections) {
        const double b0 = q.b[0], b1 = q.b[1], b2 = q.b[2], a1 = q.a[1], a2 = q.a[2];
        OBERIN_VECTORIZE_LOOP
        for (size_t j = 0; j < kBlock; ++j) {
            pn[j] = polynomialPower(b0, b1, b2, c[j], s[j]);
            pd[j] = polynomialPower(1.0, a1, a2, c[j], s[j]);
            const double nextNum = num[j] * pn[j];
            const double nextDen = den[j] * pd[j];
            // |H|^2 <= 1e-8 (without a division per section), or a product nearing the end
            // of the double range. Kept as a number per point rather than summed into one
            // flag: a sum over the block would keep the loop from being vectorised.
            const bool floored = pn[j] <= kPowerFloor * pd[j];
            unusual[j] = (floored | (nextNum > kFoldAbove) | (nextNum < kFoldBelow) |
                          (nextDen > kFoldAbove) | (nextDen < kFoldBelow))
                             ? 1.0
                             : 0.0;
        }
        if (std::all_of(unusual.begin(), unusual.end(), [](double u) { return u == 0.0; })) {
            for (size_t j = 0; j < kBlock; ++j) {
                num[j] *= pn[j];
                den[j] *= pd[j];
            }
            continue;
        }
        for (size_t j = 0; j < kBlock; ++j) {
            foldPoint(pn[j], pd[j], num[j], den[j], db[j]);
        }
    }
    for (size_t j = 0; j < kBlock; ++j) {
        outDb[j] = db[j] + kDbPerNeper * std::log(num[j] / den[j]);
    }
}

}  // namespace

AngleTable::AngleTable(std::span<const double> freq)
    : size_(freq.size()),
      cosW_((freq.size() + kBlock - 1) / kBlock * kBlock, 1.0),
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
    Block db;
    for (size_t i = 0; i < n; i += kBlock) {
        blockResponseDb(sections, angles.cosData() + i, angles.sinData() + i, db);
        std::copy_n(db.begin(), std::min(kBlock, n - i), outDb.begin() + static_cast<ptrdiff_t>(i));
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
            power = kFlooredPower;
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
    const PassBand band = selector == kLowPassSelector ? PassBand::LowPass : PassBand::HighPass;
    std::array<Biquad, kCrossoverSections> sections;
    const size_t count = CrossoverBiquads(band, fc, slope, type, sections);
    SectionsResponseDb(std::span(sections).first(count), AngleTable(freq), outDb);
}

void HighPassResponse(double fc, int slope, int type, std::span<const double> freq,
                      std::span<double> outDb) {
    CrossoverResponse(kHighPassSelector, kResponseSampleRate, fc, slope, type, freq, outDb);
}

void LowPassResponse(double fc, int slope, int type, std::span<const double> freq,
                     std::span<double> outDb) {
    CrossoverResponse(kLowPassSelector, kResponseSampleRate, fc, slope, type, freq, outDb);
}

void PeakingResponse(double fs, double f0, double gainDb, double q, std::span<const double> freq,
                     std::span<double> outDb) {
    const Biquad band = DesignPeakingBiquad(fs, f0, gainDb, q);
    SectionsResponseDb(std::span(&band, 1), AngleTable(freq), outDb);
}

}  // namespace oberin
