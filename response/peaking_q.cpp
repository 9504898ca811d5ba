#include "response/peaking_q.h"

#include <cmath>
#include <numbers>

namespace oberin {
namespace {

// The unit's bandwidth term before a cut narrows it: sin(w1)·sin(w0) / (2(cos w1 − cos w0))
// with w1 the lower band edge its Q sets (the same relation as the band design).
double unitBandwidthTerm(double w0, double q) {
    const double w1 = (std::sqrt(4.0 * q * q + 1.0) - 1.0) * w0 / (2.0 * q);
    return std::sin(w1) * std::sin(w0) / (2.0 * (std::cos(w1) - std::cos(w0)));
}

double gainSplit(double gainDb) {
    return std::pow(10.0, std::fabs(gainDb) / 40.0);
}

}  // namespace

double cookbookQFromUnitQ(double fs, double f0, double gainDb, double unitQ) {
    const double w0 = 2.0 * std::numbers::pi * f0 / fs;
    return unitBandwidthTerm(w0, unitQ) / gainSplit(gainDb);
}

double unitQFromCookbookQ(double fs, double f0, double gainDb, double cookbookQ) {
    const double w0 = 2.0 * std::numbers::pi * f0 / fs;
    const double want = cookbookQ * gainSplit(gainDb);
    // The bandwidth term rises with Q; bisect in log Q between bounds far beyond any band.
    double lo = 1e-4;
    double hi = 1e4;
    if (unitBandwidthTerm(w0, lo) >= want) {
        return lo;
    }
    if (unitBandwidthTerm(w0, hi) <= want) {
        return hi;
    }
    for (int i = 0; i < 200 && hi - lo > 1e-13 * hi; ++i) {
        const double mid = std::sqrt(lo * hi);
        (unitBandwidthTerm(w0, mid) < want ? lo : hi) = mid;
    }
    return std::sqrt(lo * hi);
}

std::optional<PeakingParameters> peakingOf(double fs, const Biquad& s) {
    // Normalised to a0 = 1, a peaking section is (1 + αk, -2c, 1 - αk) / (1 + α/k, -2c, 1 - α/k)
    // over the same factor: its b1 equals its a1, and b0 + b2 equals a0 + a2.
    constexpr double kTolerance = 1e-9;
    const double bSum = s.b[0] + s.b[2];
    const double aSum = 1.0 + s.a[2];
    const double aDiff = 1.0 - s.a[2];
    if (std::fabs(s.b[1] - s.a[1]) > kTolerance || std::fabs(bSum - aSum) > kTolerance ||
        !(aDiff > 0.0) || !(aSum > 0.0)) {
        return std::nullopt;
    }
    const double linear = (s.b[0] - s.b[2]) / aDiff;
    // a1 = -2c / (1 + α/k) and 1 + a2 = 2 / (1 + α/k): so c = -a1 / (1 + a2).
    const double c = -s.a[1] / aSum;
    if (!(linear > 0.0) || c <= -1.0 || c >= 1.0) {
        return std::nullopt;
    }
    const double w0 = std::acos(c);
    const double alphaOverK = aDiff / aSum;
    const double k = std::sqrt(linear);
    return PeakingParameters{w0 * fs / (2.0 * std::numbers::pi), 20.0 * std::log10(linear),
                             std::sin(w0) / (2.0 * alphaOverK * k)};
}

}  // namespace oberin
