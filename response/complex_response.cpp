#include "response/complex_response.h"

#include <array>
#include <cmath>
#include <numbers>

#include "response/channel_response.h"
#include "response/channel_sections.h"
#include "response/frequency_grid.h"
#include "response/response.h"

namespace oberin {
namespace {

// The angular frequency of each grid point in radians per sample, with its cosine and sine.
struct GridAngles {
    std::array<double, kResponsePoints> w{};
    std::array<double, kResponsePoints> cosW{};
    std::array<double, kResponsePoints> sinW{};

    GridAngles() {
        const auto grid = StandardFrequencyGrid();
        for (std::size_t p = 0; p < kResponsePoints; ++p) {
            w[p] = 2.0 * std::numbers::pi * grid[p] / kResponseSampleRate;
            cosW[p] = std::cos(w[p]);
            sinW[p] = std::sin(w[p]);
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
    for (std::size_t p = 0; p < kResponsePoints; ++p) {
        const double c = a.cosW[p];
        const double s = a.sinW[p];
        Complex h = scale;
        // d ln h / dw: each polynomial P(e^-jw) adds -j (p1 x + 2 p2 x^2) / P, x = e^-jw.
        Complex logSlope{0.0, -delaySamples};
        for (const ChannelSection& section : sections) {
            const Biquad& q = section.biquad;
            const Complex num = value(evalSectionPolynomial(q.b[0], q.b[1], q.b[2], c, s));
            const Complex den = value(evalSectionPolynomial(1.0, q.a[1], q.a[2], c, s));
            const Complex numRamp = value(evalSectionPolynomial(0.0, q.b[1], 2.0 * q.b[2], c, s));
            const Complex denRamp = value(evalSectionPolynomial(0.0, q.a[1], 2.0 * q.a[2], c, s));
            h *= num / den;
            logSlope += Complex{0.0, -1.0} * (numRamp / num - denRamp / den);
        }
        if (delaySamples != 0.0) {
            h *= std::polar(1.0, -a.w[p] * delaySamples);
        }
        out.h[p] = h;
        out.dh[p] = h * logSlope;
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
