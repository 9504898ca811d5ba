#include "manager/acoustic_curves.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "manager/overlay_colors.h"
#include "response/channel_response.h"
#include "response/frequency_grid.h"

namespace oberin {
namespace {

constexpr std::array<std::uint32_t, kOutputChannels> kOutputColors = {
    0xFF5DADE2, 0xFFF1948A, 0xFF82E0AA, 0xFFF7DC6F, 0xFFBB8FCE, 0xFFF0B27A};
constexpr std::uint32_t kSumColor = 0xFFFFFFFF;
constexpr double kAudibleLowHz = 20.0;
constexpr double kAudibleHighHz = 20000.0;

std::string outputLabel(int channel) {
    return "CH" + std::to_string(channel + 1);
}

std::vector<double> valuesOf(const ComplexResponse& r, ResponseView view) {
    std::vector<double> out(r.size());
    for (std::size_t i = 0; i < r.size(); ++i) {
        out[i] = view == ResponseView::Magnitude ? r.db(i)
                 : view == ResponseView::Phase   ? r.phaseDeg(i)
                                                 : r.groupDelayMs(i);
    }
    return out;
}

// The product of a measurement and an output's chain, with the product rule's derivative.
ComplexResponse times(const ComplexResponse& m, const ComplexResponse& chain) {
    ComplexResponse out = chain;
    for (std::size_t i = 0; i < out.size() && i < m.size(); ++i) {
        out.h[i] = m.h[i] * chain.h[i];
        out.dh[i] = m.dh[i] * chain.h[i] + m.h[i] * chain.dh[i];
    }
    return out;
}

double niceStep(double span, int lines) {
    const double raw = span / lines;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (const double m : {1.0, 2.0, 2.5, 5.0, 10.0}) {
        if (m * power >= raw) {
            return m * power;
        }
    }
    return 10.0 * power;
}

}  // namespace

ComplexResponse measuredResponse(const ChannelAcoustics& a) {
    const std::size_t n = a.measuredDb.size();
    if (n < 3 || a.measuredPhaseDeg.size() != n) {
        return {};
    }
    const auto grid = StandardFrequencyGrid();
    std::vector<double> phase(n);
    std::vector<double> w(n);
    for (std::size_t i = 0; i < n; ++i) {
        double rad = a.measuredPhaseDeg[i] * std::numbers::pi / 180.0;
        if (i > 0) {
            rad -= 2.0 * std::numbers::pi *
                   std::round((rad - phase[i - 1]) / (2.0 * std::numbers::pi));
        }
        phase[i] = rad;
        w[i] = 2.0 * std::numbers::pi * grid[i] / kResponseSampleRate;
    }
    ComplexResponse out{std::vector<Complex>(n), std::vector<Complex>(n)};
    for (std::size_t i = 0; i < n; ++i) {
        out.h[i] = std::polar(std::pow(10.0, a.measuredDb[i] / 20.0), phase[i]);
    }
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t lo = i == 0 ? 0 : i - 1;
        const std::size_t hi = i + 1 == n ? i : i + 1;
        const double dw = w[hi] - w[lo];
        // d ln h = d ln|h| + j d(phase); ln|h| = dB ln10 / 20.
        const double dLevel = (a.measuredDb[hi] - a.measuredDb[lo]) * std::log(10.0) / 20.0 / dw;
        const double dPhase = (phase[hi] - phase[lo]) / dw;
        out.dh[i] = out.h[i] * Complex{dLevel, dPhase};
    }
    return out;
}

std::optional<PolarityHint> polarityHint(const ComplexResponse& first,
                                         const ComplexResponse& second, int secondChannel) {
    constexpr double kBothPlayWithinDb = 24.0;
    const auto grid = StandardFrequencyGrid();
    std::optional<bool> firstLouder;
    for (std::size_t i = 0; i < first.size() && i < second.size() && i < grid.size(); ++i) {
        if (grid[i] < kAudibleLowHz || grid[i] > kAudibleHighHz) {
            continue;
        }
        const double a = first.db(i);
        const double b = second.db(i);
        if (std::fabs(a - b) > kBothPlayWithinDb || std::max(a, b) < -60.0) {
            firstLouder.reset();
            continue;
        }
        const bool louder = a >= b;
        if (firstLouder && *firstLouder != louder) {
            // The crossing lies between this point and the one before: take the nearer.
            const std::size_t at =
                std::fabs(a - b) <= std::fabs(first.db(i - 1) - second.db(i - 1)) ? i : i - 1;
            PolarityHint hint;
            hint.hz = grid[at];
            hint.inverted = secondChannel;
            hint.asSetDb = ComplexResponse{{first.h[at] + second.h[at]}, {Complex{}}}.db(0);
            hint.invertedDb = ComplexResponse{{first.h[at] - second.h[at]}, {Complex{}}}.db(0);
            return hint;
        }
        firstLouder = louder;
    }
    return std::nullopt;
}

ValueAxis axisFor(ResponseView view, std::span<const AcousticCurve> curves) {
    const auto grid = StandardFrequencyGrid();
    double low = 0.0;
    double high = 0.0;
    bool any = false;
    for (const AcousticCurve& c : curves) {
        for (std::size_t i = 0; i < c.values.size() && i < grid.size(); ++i) {
            if (grid[i] < kAudibleLowHz || grid[i] > kAudibleHighHz || c.values[i] < -300.0) {
                continue;
            }
            low = any ? std::min(low, c.values[i]) : c.values[i];
            high = any ? std::max(high, c.values[i]) : c.values[i];
            any = true;
        }
    }
    switch (view) {
        case ResponseView::Phase:
            return {-180.0, 180.0, 45.0, "°"};
        case ResponseView::GroupDelay: {
            const double top = std::max(1.0, std::ceil(high));
            const double bottom = std::min(0.0, std::floor(low));
            return {bottom, top, niceStep(top - bottom, 8), "ms"};
        }
        case ResponseView::Magnitude:
        default: {
            // 48 dB under the highest level, on whole 6 dB lines.
            const double top = std::max(6.0, std::ceil((any ? high : 0.0) / 6.0) * 6.0 + 6.0);
            return {top - 48.0, top, 6.0, "dB"};
        }
    }
}

AcousticCurves acousticCurves(const SceneProfile& live, const ChannelOverlays& overlays,
                              std::span<const int> outputs, ResponseView view) {
    AcousticCurves out;
    std::vector<int> chosen;
    for (const int c : outputs) {
        if (c >= 0 && c < kOutputChannels &&
            std::find(chosen.begin(), chosen.end(), c) == chosen.end()) {
            chosen.push_back(c);
        }
    }
    std::vector<ComplexResponse> measured;
    std::vector<std::string> withoutPhase;
    bool anyMeasurement = false;
    for (const int c : chosen) {
        measured.push_back(measuredResponse(overlays.of(c)));
        anyMeasurement = anyMeasurement || !overlays.of(c).measuredDb.empty();
        if (measured.back().h.empty()) {
            withoutPhase.push_back(outputLabel(c));
        }
    }
    out.acoustic = !chosen.empty() && withoutPhase.empty();
    if (anyMeasurement && !out.acoustic) {
        out.note = "${analysis_electrical}";
        for (const std::string& name : withoutPhase) {
            out.note += " " + name;
        }
    }

    ComplexResponse sum;
    std::vector<ComplexResponse> parts;
    for (std::size_t k = 0; k < chosen.size(); ++k) {
        const int c = chosen[k];
        const ComplexResponse chain = channelChainResponse(live, c);
        parts.push_back(out.acoustic ? times(measured[k], chain) : chain);
        const ComplexResponse& part = parts.back();
        sum += part;
        const bool alone = chosen.size() == 1;
        if (alone && out.acoustic) {
            out.curves.push_back({outputLabel(c) + " ${overlay_measured}", kMeasuredColor, true,
                                  valuesOf(measured[k], view)});
            out.curves.push_back({outputLabel(c) + " ${overlay_predicted}", kPredictedColor, false,
                                  valuesOf(part, view)});
        } else {
            out.curves.push_back({outputLabel(c), kOutputColors[static_cast<std::size_t>(c)],
                                  !alone, valuesOf(part, view)});
        }
    }
    if (chosen.size() > 1) {
        out.curves.push_back({"${analysis_sum}", kSumColor, false, valuesOf(sum, view)});
    }
    if (chosen.size() == 2) {
        out.polarity = polarityHint(parts[0], parts[1], chosen[1]);
    }
    out.axis = axisFor(view, out.curves);
    return out;
}

}  // namespace oberin
