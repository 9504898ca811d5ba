#include "response/complex_response.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "response/channel_response.h"
#include "response/channel_sections.h"
#include "response/frequency_grid.h"
#include "response/response.h"

namespace oberin {
namespace {

// Points are evaluated in blocks of this many, each step a plain loop over the block that the
// compiler turns into vector instructions.
constexpr std::size_t kComplexBlock = 8;
constexpr std::size_t kPaddedPoints =
    (kResponsePoints + kComplexBlock - 1) / kComplexBlock * kComplexBlock;
using ComplexBlock = std::array<double, kComplexBlock>;

// The angular frequency of each grid point in radians per sample with its cosine and sine
// (x = e^-jw), padded with w = 0.
struct GridAngles {
    std::array<double, kPaddedPoints> w{};
    std::array<double, kPaddedPoints> cos1{};
    std::array<double, kPaddedPoints> sin1{};

    GridAngles() {
        cos1.fill(1.0);
        const auto grid = StandardFrequencyGrid();
        for (std::size_t p = 0; p < kResponsePoints; ++p) {
            w[p] = 2.0 * std::numbers::pi * grid[p] / kResponseSampleRate;
            cos1[p] = std::cos(w[p]);
            sin1[p] = std::sin(w[p]);
        }
    }
};

const GridAngles& angles() {
    static const GridAngles table;
    return table;
}

Complex value(ComplexValue v) {
    return {v.re, v.im};
}

constexpr double kSamplesPerMs = kResponseSampleRate / 1000.0;

// A product of polynomials P(x) = p0 + p1 x + p2 x^2 at the block's points, with its
// derivative over w by the product rule: P' = -j (p1 x + 2 p2 x^2). No division per section.
struct ProductBlock {
    ComplexBlock re, im, dre, dim;

    ProductBlock() {
        re.fill(1.0);
        im.fill(0.0);
        dre.fill(0.0);
        dim.fill(0.0);
    }

    [[gnu::always_inline]] void times(double p0, double p1, double p2, const double* c,
                                      const double* s) {
        for (std::size_t j = 0; j < kComplexBlock; ++j) {
            // Horner's rule in the curve's own order, so that the magnitude carries the curve's
            // rounding: near 0 Hz a high-pass numerator is a small difference of ones.
            const ComplexValue v = evalSectionPolynomial(p0, p1, p2, c[j], s[j]);
            // P' = -j R with R = p1 x + 2 p2 x^2.
            const ComplexValue r = evalSectionPolynomial(0.0, p1, 2.0 * p2, c[j], s[j]);
            const double dpr = r.im;
            const double dpi = -r.re;
            const double nre = re[j] * v.re - im[j] * v.im;
            const double nim = re[j] * v.im + im[j] * v.re;
            const double ndre = dre[j] * v.re - dim[j] * v.im + re[j] * dpr - im[j] * dpi;
            const double ndim = dre[j] * v.im + dim[j] * v.re + re[j] * dpi + im[j] * dpr;
            re[j] = nre;
            im[j] = nim;
            dre[j] = ndre;
            dim[j] = ndim;
        }
    }
};

// Both products over every section at the block's points. On x86-64 built by GCC the function
// also comes in an AVX2 form, picked when the processor has it: four points per instruction
// instead of two. The operations and their order are the same (no fused multiply-add), so are
// the results.
#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__) && \
    !defined(__SANITIZE_ADDRESS__)
__attribute__((target_clones("avx2", "default")))
#endif
void multiplySections(std::span<const ChannelSection> sections, const double* cosW,
                      const double* sinW, ProductBlock& numOut, ProductBlock& denOut) {
    // Local copies: the compiler then knows nothing aliases and vectorises without checks.
    ComplexBlock c;
    ComplexBlock s;
    std::copy_n(cosW, kComplexBlock, c.begin());
    std::copy_n(sinW, kComplexBlock, s.begin());
    ProductBlock num;
    ProductBlock den;
    for (const ChannelSection& section : sections) {
        const Biquad& q = section.biquad;
        num.times(q.b[0], q.b[1], q.b[2], c.data(), s.data());
        den.times(1.0, q.a[1], q.a[2], c.data(), s.data());
    }
    numOut = num;
    denOut = den;
}

// One point the section by section way: for the rare point where a product of the block nears
// the end of the double range.
void pointBySections(const std::vector<ChannelSection>& sections, double c, double s, Complex& h,
                     Complex& logSlope) {
    for (const ChannelSection& section : sections) {
        const Biquad& q = section.biquad;
        const Complex num = value(evalSectionPolynomial(q.b[0], q.b[1], q.b[2], c, s));
        const Complex den = value(evalSectionPolynomial(1.0, q.a[1], q.a[2], c, s));
        const Complex numRamp = value(evalSectionPolynomial(0.0, q.b[1], 2.0 * q.b[2], c, s));
        const Complex denRamp = value(evalSectionPolynomial(0.0, q.a[1], 2.0 * q.a[2], c, s));
        h *= num / den;
        logSlope += Complex{0.0, -1.0} * (numRamp / num - denRamp / den);
    }
}

// The plain formulas: the library's complex operators take the slow road of checking for
// infinities and NaN at every point, which the ranges checked here rule out.
Complex product(Complex a, Complex b) {
    return {a.real() * b.real() - a.imag() * b.imag(), a.real() * b.imag() + a.imag() * b.real()};
}
Complex quotient(Complex a, Complex b) {
    const double inverse = 1.0 / (b.real() * b.real() + b.imag() * b.imag());
    return {(a.real() * b.real() + a.imag() * b.imag()) * inverse,
            (a.imag() * b.real() - a.real() * b.imag()) * inverse};
}

// Whether a product's power stays where its quotient keeps full precision.
bool comfortable(double re, double im) {
    const double power = re * re + im * im;
    return power > 1e-250 && power < 1e250;
}

}  // namespace

ComplexResponse& ComplexResponse::operator+=(const ComplexResponse& other) {
    if (h.empty()) {
        return *this = other;
    }
    for (std::size_t p = 0; p < h.size() && p < other.h.size(); ++p) {
        h[p] += other.h[p];
        dh[p] += other.dh[p];
    }
    return *this;
}

double ComplexResponse::db(std::size_t point) const {
    const double power = std::norm(h[point]);
    return power <= kFlooredPower ? kFloorDb : 10.0 * std::log10(power);
}

double ComplexResponse::phaseDeg(std::size_t point) const {
    if (h[point] == Complex{}) {
        return 0.0;
    }
    const double deg = std::arg(h[point]) * 180.0 / std::numbers::pi;
    return deg <= -180.0 ? deg + 360.0 : deg;
}

double ComplexResponse::groupDelayMs(std::size_t point) const {
    if (std::norm(h[point]) <= kFlooredPower) {
        return 0.0;
    }
    // h = |h| e^(j phase): dh/h = d ln|h| + j d(phase), so -Im(dh/h) is the group delay.
    return -(dh[point] / h[point]).imag() / kSamplesPerMs;
}

ComplexResponse channelChainResponse(const SceneProfile& profile, int channel, ChainParts parts) {
    ComplexResponse out{std::vector<Complex>(kResponsePoints),
                        std::vector<Complex>(kResponsePoints)};
    if (channel < 0 || channel >= kOutputChannels) {
        return out;
    }
    const ChannelSettings& ch = profile.channels[static_cast<std::size_t>(channel)];
    if (ch.mute != 0) {
        return out;
    }
    const std::vector<ChannelSection> sections = channelSections(profile, channel);
    double scale = parts.level ? std::pow(10.0, ch.gain / 20.0) : 1.0;
    if (parts.polarity && ch.phase == 1) {
        scale = -scale;
    }
    const double delaySamples = parts.delay ? double{ch.delay} * kSamplesPerMs : 0.0;
    const GridAngles& a = angles();
    for (std::size_t first = 0; first < kResponsePoints; first += kComplexBlock) {
        const double* c1 = a.cos1.data() + first;
        const double* s1 = a.sin1.data() + first;
        ProductBlock num;
        ProductBlock den;
        multiplySections(sections, c1, s1, num, den);
        for (std::size_t j = 0; j < kComplexBlock && first + j < kResponsePoints; ++j) {
            const std::size_t p = first + j;
            Complex h = scale;
            // d ln h / dw: the delay's -j D, then N'/N - D'/D.
            Complex logSlope{0.0, -delaySamples};
            if (comfortable(num.re[j], num.im[j]) && comfortable(den.re[j], den.im[j])) {
                const Complex n{num.re[j], num.im[j]};
                const Complex d{den.re[j], den.im[j]};
                h = product(h, quotient(n, d));
                logSlope +=
                    quotient({num.dre[j], num.dim[j]}, n) - quotient({den.dre[j], den.dim[j]}, d);
            } else {
                pointBySections(sections, a.cos1[p], a.sin1[p], h, logSlope);
            }
            if (delaySamples != 0.0) {
                const double turn = -a.w[p] * delaySamples;
                h = product(h, {std::cos(turn), std::sin(turn)});
            }
            out.h[p] = h;
            out.dh[p] = product(h, logSlope);
        }
    }
    return out;
}

ComplexResponse summedResponse(const SceneProfile& profile, std::span<const int> channels,
                               ChainParts parts) {
    ComplexResponse sum{std::vector<Complex>(kResponsePoints),
                        std::vector<Complex>(kResponsePoints)};
    for (const int channel : channels) {
        sum += channelChainResponse(profile, channel, parts);
    }
    return sum;
}

}  // namespace oberin
