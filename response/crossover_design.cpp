#include "response/crossover_design.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "response/frequency_grid.h"

namespace oberin {
namespace {

using Row = std::array<double, kCrossoverSections>;

// Bessel: normalising factor per order, 1/Q and frequency factor of each second-order section,
// and the frequency factor of the first-order section of an odd order (by section index).
constexpr std::array<double, kMaxCrossoverOrder + 1> kBesselB0 = {
    0.0,          1.0,          0.5773502692, 0.4030076571, 0.3086066999,
    0.2496411504, 0.2093977333, 0.1802208568, 0.1581178777};
constexpr std::array<Row, kMaxCrossoverOrder + 1> kBesselQ = {{
    {},
    {},
    {1.7320508076},
    {1.4470803599},
    {1.9159489237, 1.2414059301},
    {1.7745107195, 1.0911344114},
    {1.9595631418, 1.6361402521, 0.9772172032},
    {1.8784433114, 1.5132682086, 0.8878963849},
    {1.9763194659, 1.7869614419, 1.4067624418, 0.8158806765},
}};
constexpr std::array<Row, kMaxCrossoverOrder + 1> kBesselF = {{
    {},
    {},
    {1.7320508076},
    {2.5415414011},
    {3.0232649388, 3.3893657927},
    {3.7778936609, 4.2610228013},
    {4.3360270513, 4.5664891522, 5.1491771521},
    {5.0662061498, 5.3792700335, 6.0495276805},
    {5.6548408694, 5.8253532155, 6.2104149036, 6.9593116508},
}};
constexpr Row kBesselB1 = {1.0, 2.3221853546, 3.6467385953, 4.9717868586};

// Linkwitz-Riley 1/Q per section, by half the (even) order.
constexpr std::array<Row, kMaxCrossoverOrder / 2 + 1> kLinkwitzRileyQ = {{
    {},
    {2.0},
    {1.4142135624, 1.4142135624},
    {2.0, 1.0, 1.0},
    {1.8477590650, 0.7653668647, 1.8477590650, 0.7653668647},
}};

double clampOmega(double w) {
    return std::clamp(w, kMinDesignOmega, kMaxDesignOmega);
}

// Moves a section's corner by a Bessel factor: down for a high-pass, up for a low-pass.
double scaleOmega(PassBand band, double w, double factor) {
    return band == PassBand::HighPass ? w / factor : w * factor;
}

SectionDescriptor firstOrder(double ws) {
    const double c = std::cos(ws);
    const double s = std::sin(ws);
    return {(c + s - 1.0) / (c - s - 1.0), c, kSectionFirstOrder};
}

SectionDescriptor secondOrder(double ws, double k) {
    const double s = std::sin(ws);
    return {(2.0 - k * s) / (2.0 + k * s), std::cos(ws), kSectionSecondOrder};
}

}  // namespace

std::array<SectionDescriptor, kCrossoverSections> DesignCrossoverSections(PassBand band, double fc,
                                                                          int slope, int type) {
    std::array<SectionDescriptor, kCrossoverSections> out{};
    const double w = clampOmega(2.0 * std::numbers::pi * fc / kResponseSampleRate);
    if (type == 0) {
        out[0] = secondOrder(w, 1.0);
        for (int i = 1; i < kCrossoverSections; ++i) {
            out[i] = {0.0, std::cos(w), kSectionInactive};
        }
        return out;
    }
    int n = slope;
    // Odd Linkwitz-Riley orders are raised; any order above 8 ends at 8 in any case (and
    // raising the largest int would overflow).
    if (type == kTypeLinkwitzRiley && n % 2 != 0 && n < kMaxCrossoverOrder) {
        ++n;
    }
    n = std::clamp(n, 1, kMaxCrossoverOrder);
    const bool bessel = type == kTypeBessel;
    int remaining = n;
    for (int i = 0; i < kCrossoverSections; ++i) {
        double ws = bessel ? scaleOmega(band, w, kBesselB0[n]) : w;
        if (remaining == 0) {
            out[i] = {0.0, std::cos(ws), kSectionInactive};
        } else if (remaining == 1) {
            if (bessel) {
                ws = clampOmega(scaleOmega(band, ws, kBesselB1[i]));
            }
            out[i] = firstOrder(ws);
            remaining = 0;
        } else {
            double k = 0.0;
            if (bessel) {
                k = kBesselQ[n][i];
                ws = clampOmega(scaleOmega(band, ws, kBesselF[n][i]));
            } else if (type == kTypeLinkwitzRiley) {
                k = kLinkwitzRileyQ[n / 2][i];
            } else {
                k = 2.0 * std::sin((2.0 * (n / 2 - 1 - i) + 1.0) * std::numbers::pi / (2.0 * n));
            }
            out[i] = secondOrder(ws, k);
            remaining -= 2;
        }
    }
    return out;
}

Biquad SectionCoefficients(PassBand band, const SectionDescriptor& section) {
    const double q = section.q;
    const double r = section.r;
    const bool highPass = band == PassBand::HighPass;
    if (section.kind == kSectionFirstOrder) {
        const double g = highPass ? (1.0 - q) / 2.0 : (1.0 + q) / 2.0;
        return {{g, highPass ? -g : g, 0.0}, {1.0, q, 0.0}};
    }
    const double e = highPass ? (1.0 + q) * (1.0 + r) / 4.0 : (1.0 + q) * (1.0 - r) / 4.0;
    return {{e, highPass ? -2.0 * e : 2.0 * e, e}, {1.0, -(1.0 + q) * r, q}};
}

}  // namespace oberin
