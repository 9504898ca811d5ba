#include "tests/formats/profile_value_check.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <span>

#include "device/command_table.h"
#include "device/unit_limits.h"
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

// Lays out the writes that carry a channel's values as the pushes do, so that the encoders see
// every value of the profile.
void encodeChannel(const SceneProfile& p, int c) {
    const ChannelSettings& ch = p.channels[c];
    const auto u8 = [](int v) { return static_cast<std::uint8_t>(v); };
    const auto channel = u8(c);
    for (const FilterSettings* f : {&ch.crossover.hp, &ch.crossover.lp}) {
        const CommandArg filter[] = {
            u8(0),        u8(0),      channel, u8(1), static_cast<std::uint16_t>(f->fs),
            u8(f->slope), u8(f->type)};
        encodeCommand(command("Filter_Ctrl"), CommandArgs(filter), 4);
    }
    for (int b = 0; b < std::clamp(ch.eqSize, 0, kEqBands); ++b) {
        const EqBand& band = p.bandsOf(c)[b];
        const CommandArg eq[] = {
            u8(0), u8(0), channel, u8(b), static_cast<std::uint16_t>(band.freq), band.q, band.gain};
        encodeCommand(command("EQ_Ctrl"), CommandArgs(eq), 4);
    }
    const std::array<float, 1> delay{ch.delay};
    const std::array<float, 1> trim{-ch.gain};
    const std::array<std::uint8_t, 1> type{u8(p.outputs[c])};
    for (const auto& [name, values] :
         {std::pair{"Delay_Ctrl", CommandArg(std::span<const float>(delay))},
          std::pair{"Trim_Ctrl", CommandArg(std::span<const float>(trim))},
          std::pair{"CH_Type_Ctrl", CommandArg(std::span<const std::uint8_t>(type))}}) {
        const CommandArg range[] = {u8(0), u8(0), channel, channel, values};
        encodeCommand(*findCommand(name), CommandArgs(range), 4);
    }
}

}  // namespace

void CheckedChannels::add(const Key& key) {
    if (keys_.size() >= 4096) {
        keys_.clear();
    }
    keys_.insert(key);
}

std::size_t CheckedChannels::Hash::operator()(const Key& key) const {
    // Equal keys hash alike (a zero of either sign counts as zero); a field left out only
    // makes more keys share a hash.
    std::uint64_t h = 14695981039346656037ull;
    const auto mix = [&h](std::uint64_t v) { h = (h ^ v) * 1099511628211ull; };
    const auto bits = [](float v) { return v == 0.0f ? 0u : std::bit_cast<std::uint32_t>(v); };
    const ChannelSettings& s = key.settings;
    for (const std::uint64_t v :
         {std::uint64_t{bits(s.gain)}, std::uint64_t{bits(s.delay)},
          static_cast<std::uint64_t>(s.crossover.hp.fs),
          static_cast<std::uint64_t>(s.crossover.lp.fs), static_cast<std::uint64_t>(s.eqSize),
          static_cast<std::uint64_t>(key.speakerType)}) {
        mix(v);
    }
    for (const EqBand& b : key.bands) {
        mix(bits(b.gain) ^ (std::uint64_t{bits(b.q)} << 32));
        mix(static_cast<std::uint64_t>(b.freq));
    }
    return static_cast<std::size_t>(h);
}

std::string drawAndSendFault(SceneProfile& profile, CheckedChannels* checked) {
    std::array<bool, kOutputChannels> known{};
    for (int c = 0; c < kOutputChannels; ++c) {
        const CheckedChannels::Key key{profile.channels[c], profile.bands[c], profile.outputs[c]};
        if (checked && checked->contains(key)) {
            known[c] = true;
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
    }
    // Nothing outside the unit's limits may reach an encoder: the reader holds every value.
    const std::uint64_t outsideBefore = valuesOutsideLimits();
    for (int c = 0; c < kOutputChannels; ++c) {
        if (!known[c]) {
            encodeChannel(profile, c);
        }
    }
    const CommandArg volume[] = {mainVolumeOnWire(profile.mainVolume)};
    encodeCommand(command("Main_Volume_Ctrl"), CommandArgs(volume), 4);
    if (valuesOutsideLimits() != outsideBefore) {
        return "a value outside its limit reaching an encoder";
    }
    if (checked) {
        for (int c = 0; c < kOutputChannels; ++c) {
            checked->add({profile.channels[c], profile.bands[c], profile.outputs[c]});
        }
    }
    return {};
}

}  // namespace oberin
