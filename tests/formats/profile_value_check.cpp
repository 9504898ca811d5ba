#include "tests/formats/profile_value_check.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>

#include "device/value_encoding.h"
#include "response/channel_response.h"

namespace oberin {
namespace {

bool allFinite(std::span<const double> values) {
    return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
}

// The frequency as the commands carry it: 16 bits, big-endian.
bool frequencyFits(int32_t hz) {
    const auto bytes = encodeU16(static_cast<std::uint16_t>(hz));
    return decodeU16(bytes[0], bytes[1]) == hz;
}

std::string at(const char* what, int channel) {
    return std::string(what) + " of channel " + std::to_string(channel);
}

std::string bandFault(const EqBand& band) {
    if (!std::isfinite(band.q) || !std::isfinite(band.gain)) {
        return "a non-finite Q or gain";
    }
    if (!frequencyFits(band.freq)) {
        return "a frequency beyond 16 bits";
    }
    const auto entry = encodeEqBand(static_cast<std::uint16_t>(band.freq), band.q, band.gain);
    if (entry[2] != static_cast<int>(band.q)) {
        return "a Q beyond its byte";
    }
    return {};
}

}  // namespace

std::string drawAndSendFault(SceneProfile& profile, CheckedChannels* checked) {
    for (int c = 0; c < kOutputChannels; ++c) {
        const auto key = std::make_pair(profile.channels[c], profile.bands[c]);
        if (checked && std::find(checked->begin(), checked->end(), key) != checked->end()) {
            continue;
        }
        // The EQ counts in full, whatever the channel's bypass flag says.
        ComputeChannelResponse(profile, c, false);
        if (!allFinite(profile.curveDb[c]) || !allFinite(profile.curveFreq[c]) ||
            !allFinite(profile.hpResponse) || !allFinite(profile.lpResponse)) {
            return at("a non-finite curve", c);
        }
        const ChannelSettings& ch = profile.channels[c];
        if (!std::isfinite(ch.gain) || !std::isfinite(ch.delay)) {
            return at("a non-finite level or delay", c);
        }
        // As the trim and delay commands carry them (the trim is the attenuation). Any value
        // reaching the encoders must be one they are defined for; a sanitizer run would see an
        // undefined conversion.
        static_cast<void>(encodeSignedDb(-ch.gain));
        static_cast<void>(encodeDelay(ch.delay));
        if (!frequencyFits(ch.crossover.hp.fs) || !frequencyFits(ch.crossover.lp.fs)) {
            return at("a crossover frequency beyond 16 bits", c);
        }
        if (ch.eqSize < 0 || ch.eqSize > kEqBands) {
            return at("a band count beyond the band array", c);
        }
        const auto bands = profile.bandsOf(c).first(static_cast<size_t>(ch.eqSize));
        for (size_t b = 0; b < bands.size(); ++b) {
            if (const std::string fault = bandFault(bands[b]); !fault.empty()) {
                return at(fault.c_str(), c) + ", band " + std::to_string(b);
            }
        }
        if (checked) {
            checked->push_back(key);
        }
    }
    return {};
}

}  // namespace oberin
