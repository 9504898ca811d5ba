#include "response/band_fit.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <numbers>

#include "device/unit_limits.h"
#include "model/value_limits.h"
#include "response/frequency_grid.h"
#include "response/peaking_design.h"

namespace oberin {
namespace {

// Dense enough (about 160 a decade) that a narrow notch or peak cannot hide between points.
constexpr std::size_t kFitPoints = 480;

struct FitGrid {
    std::array<double, kFitPoints> freq{};
    std::array<double, kFitPoints> cosW{};
    std::array<double, kFitPoints> sinW{};

    FitGrid() {
        for (std::size_t i = 0; i < kFitPoints; ++i) {
            freq[i] = 20.0 * std::pow(1000.0, static_cast<double>(i) / (kFitPoints - 1));
            const double w = 2.0 * std::numbers::pi * freq[i] / kResponseSampleRate;
            cosW[i] = std::cos(w);
            sinW[i] = std::sin(w);
        }
    }
};

const FitGrid& grid() {
    static const FitGrid g;
    return g;
}

void addSectionDb(const Biquad& s, std::span<double> db) {
    const FitGrid& g = grid();
    for (std::size_t i = 0; i < kFitPoints; ++i) {
        const double num = polynomialPower(s.b[0], s.b[1], s.b[2], g.cosW[i], g.sinW[i]);
        const double den = polynomialPower(s.a[0], s.a[1], s.a[2], g.cosW[i], g.sinW[i]);
        db[i] += 10.0 * std::log10(std::max(num / den, 1e-40));
    }
}

// The band a point of the search stands for: log2 of the frequency, the gain, log2 of Q, held
// within the unit's limits (not yet on its steps, so that the search moves smoothly).
PeakingBand bandAt(const double* x) {
    using namespace unit_limit;
    return {std::clamp(std::exp2(x[0]), kFrequencyHz.lowest, kFrequencyHz.highest),
            std::clamp(x[1], kEqGainDb.lowest, kEqGainDb.highest),
            std::clamp(std::exp2(x[2]), kQ.lowest, kQ.highest)};
}

double worstFor(std::span<const PeakingBand> bands, std::span<const double> target) {
    return worstDifferenceDb(bandsCurveDb(bands), target);
}

// Nelder-Mead on the bands' search coordinates, minimising the largest difference.
std::vector<double> minimise(const std::function<double(const std::vector<double>&)>& cost,
                             std::vector<double> start, int iterations) {
    const std::size_t n = start.size();
    std::vector<std::vector<double>> simplex(n + 1, start);
    const std::array<double, 3> scale{0.5, 2.0, 0.5};  // octave, dB, octave of Q
    for (std::size_t i = 0; i < n; ++i) {
        simplex[i + 1][i] += scale[i % 3];
    }
    std::vector<double> value(n + 1);
    for (std::size_t i = 0; i <= n; ++i) {
        value[i] = cost(simplex[i]);
    }
    for (int it = 0; it < iterations; ++it) {
        std::vector<std::size_t> order(n + 1);
        for (std::size_t i = 0; i <= n; ++i) {
            order[i] = i;
        }
        std::sort(order.begin(), order.end(), [&](auto a, auto b) { return value[a] < value[b]; });
        const std::size_t best = order.front();
        const std::size_t worst = order.back();
        const std::size_t second = order[n - 1];
        std::vector<double> centre(n, 0.0);
        for (std::size_t i = 0; i <= n; ++i) {
            if (i != worst) {
                for (std::size_t k = 0; k < n; ++k) {
                    centre[k] += simplex[i][k] / static_cast<double>(n);
                }
            }
        }
        const auto along = [&](double t) {
            std::vector<double> p(n);
            for (std::size_t k = 0; k < n; ++k) {
                p[k] = centre[k] + t * (simplex[worst][k] - centre[k]);
            }
            return p;
        };
        const std::vector<double> reflected = along(-1.0);
        const double r = cost(reflected);
        if (r < value[best]) {
            const std::vector<double> expanded = along(-2.0);
            const double e = cost(expanded);
            simplex[worst] = e < r ? expanded : reflected;
            value[worst] = std::min(e, r);
        } else if (r < value[second]) {
            simplex[worst] = reflected;
            value[worst] = r;
        } else {
            const std::vector<double> contracted = along(0.5);
            const double c = cost(contracted);
            if (c < value[worst]) {
                simplex[worst] = contracted;
                value[worst] = c;
            } else {
                for (std::size_t i = 0; i <= n; ++i) {
                    if (i == best) {
                        continue;
                    }
                    for (std::size_t k = 0; k < n; ++k) {
                        simplex[i][k] = simplex[best][k] + 0.5 * (simplex[i][k] - simplex[best][k]);
                    }
                    value[i] = cost(simplex[i]);
                }
            }
        }
    }
    const auto best = std::min_element(value.begin(), value.end()) - value.begin();
    return simplex[static_cast<std::size_t>(best)];
}

std::vector<PeakingBand> bandsOf(const std::vector<double>& x) {
    std::vector<PeakingBand> out;
    for (std::size_t i = 0; i + 2 < x.size(); i += 3) {
        out.push_back(bandAt(&x[i]));
    }
    return out;
}

// Tries each band one step either way in each of its values and keeps what lowers the
// largest difference, until nothing does: rounding to the unit's steps loses least this way.
void settleOnSteps(std::vector<PeakingBand>& bands, std::span<const double> target) {
    using namespace unit_limit;
    double worst = worstFor(bands, target);
    for (int pass = 0; pass < 20; ++pass) {
        bool better = false;
        for (PeakingBand& band : bands) {
            for (double PeakingBand::*field :
                 {&PeakingBand::freq, &PeakingBand::gainDb, &PeakingBand::q}) {
                const double step = field == &PeakingBand::freq
                                        ? std::max(1.0, std::round(band.freq * 0.01))
                                        : (field == &PeakingBand::q ? kQ.step : kEqGainDb.step);
                for (const double sign : {-1.0, 1.0}) {
                    const PeakingBand was = band;
                    band.*field += sign * step;
                    band = onUnitSteps(band);
                    const double now = worstFor(bands, target);
                    if (now + 1e-12 < worst) {
                        worst = now;
                        better = true;
                    } else {
                        band = was;
                    }
                }
            }
        }
        if (!better) {
            break;
        }
    }
}

}  // namespace

PeakingBand onUnitSteps(const PeakingBand& band) {
    // The model's values are floats: a band is on the unit's steps as the model holds it.
    const auto asModel = [](double v) { return static_cast<double>(static_cast<float>(v)); };
    return {asModel(nearestLegal(Setting::BandFrequency, band.freq)),
            asModel(nearestLegal(Setting::BandGain, band.gainDb)),
            asModel(nearestLegal(Setting::BandQ, band.q))};
}

std::span<const double> fitFrequencies() {
    return grid().freq;
}

std::vector<double> sectionsCurveDb(std::span<const Biquad> sections) {
    std::vector<double> db(kFitPoints, 0.0);
    for (const Biquad& s : sections) {
        addSectionDb(s, db);
    }
    return db;
}

std::vector<double> bandsCurveDb(std::span<const PeakingBand> bands) {
    std::vector<double> db(kFitPoints, 0.0);
    for (const PeakingBand& b : bands) {
        addSectionDb(DesignPeakingBiquad(kResponseSampleRate, b.freq, b.gainDb, b.q), db);
    }
    return db;
}

double worstDifferenceDb(std::span<const double> a, std::span<const double> b) {
    double worst = 0;
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
        worst = std::max(worst, std::fabs(a[i] - b[i]));
    }
    return worst;
}

BandFit fitPeakingBands(std::span<const double> targetDb, int maxBands) {
    BandFit fit;
    fit.worstDb = worstDifferenceDb(std::vector<double>(kFitPoints, 0.0), targetDb);
    std::vector<double> x;
    for (int n = 1; n <= maxBands; ++n) {
        // The next band starts where the bands so far miss most.
        const std::vector<double> now = bandsCurveDb(fit.bands);
        std::size_t at = 0;
        for (std::size_t i = 0; i < kFitPoints; ++i) {
            if (std::fabs(targetDb[i] - now[i]) > std::fabs(targetDb[at] - now[at])) {
                at = i;
            }
        }
        std::vector<double> start = x;
        start.insert(start.end(), {std::log2(grid().freq[at]), targetDb[at] - now[at], 0.0});
        const auto cost = [&](const std::vector<double>& p) {
            return worstFor(bandsOf(p), targetDb);
        };
        std::vector<double> found = minimise(cost, start, 400 * n);
        std::vector<PeakingBand> bands = bandsOf(found);
        for (PeakingBand& b : bands) {
            b = onUnitSteps(b);
        }
        settleOnSteps(bands, targetDb);
        const double worst = worstFor(bands, targetDb);
        if (worst + 1e-9 >= fit.worstDb) {
            break;
        }
        fit.bands = bands;
        fit.worstDb = worst;
        x = found;
    }
    return fit;
}

}  // namespace oberin
