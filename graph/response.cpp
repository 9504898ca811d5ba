#include "graph/response.h"

#include <cmath>
#include <complex>
#include <numbers>

namespace oberin {
namespace {

double referenceFrequency(std::span<const double> freq) {
    // The standard grid ends with fs, so its next-to-last point is the Nyquist frequency.
    return freq.size() >= 2 ? freq[freq.size() - 2] : 24000.0;
}

// Sums the dB values of many sections with one logarithm: the powers are multiplied, floored
// sections add -400 dB each, and the product is folded into the sum before it can leave the
// double range.
class DbSum {
public:
    void add(double power) {
        if (power <= kPowerFloor) {
            db_ += kFloorDb;
            return;
        }
        product_ *= power;
        if (product_ > 1e200 || product_ < 1e-200) {
            db_ += 10.0 * std::log10(product_);
            product_ = 1.0;
        }
    }
    double db() const { return db_ + 10.0 * std::log10(product_); }

private:
    double product_ = 1.0;
    double db_ = 0.0;
};

}  // namespace

AngleTable::AngleTable(std::span<const double> freq) : cosW_(freq.size()), sinW_(freq.size()) {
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
    for (size_t p = 0; p < n; ++p) {
        const double c = angles.cosW(p);
        const double s = angles.sinW(p);
        DbSum sum;
        for (const Biquad& section : sections) {
            sum.add(sectionPower(section, c, s));
        }
        outDb[p] = sum.db();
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
