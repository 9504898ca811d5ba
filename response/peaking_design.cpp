#include "response/peaking_design.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace oberin {

Biquad DesignPeakingBiquad(double fs, double f0, double gainDb, double q) {
    const double a =
        std::pow(10.0, std::clamp(gainDb, -kMaxPeakingGainDb, kMaxPeakingGainDb) / 20.0);
    const double w0 = 2.0 * std::numbers::pi * f0 / fs;
    const double s = std::sin(w0);
    const double c = std::cos(w0);
    // Lower band edge, from which the bandwidth term follows.
    const double w1 = (std::sqrt(4.0 * q * q + 1.0) - 1.0) * w0 / (2.0 * q);
    double rr = std::sin(w1) * s / (2.0 * (std::cos(w1) - c));
    if (a < 1.0) {
        rr *= a;
    }
    const double u = 2.0 * rr + s;
    const double mid = -4.0 * rr * c / u;
    return {{(2.0 * rr + a * s) / u, mid, (2.0 * rr - a * s) / u}, {1.0, mid, (2.0 * rr - s) / u}};
}

}  // namespace oberin
