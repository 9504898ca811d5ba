#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "model/scene_profile.h"

namespace oberin {

// What a value of a tune is. A tune is everything of a scene that the user sets and the unit
// plays: levels, crossovers, bands, speaker types, links, routing and the scene-wide volumes
// and switches; not the unit's identity, the panel's selection or the computed curves.
enum class TuneItem : std::uint8_t {
    Source,
    MainVolume,
    SubVolume,
    MainMute,
    LinkMode,
    LockMode,
    InputThreshold,
    SpeakerType,
    LinkPartner,
    Level,
    Mute,
    Delay,
    Phase,
    EqBypass,
    BandCount,
    ActiveFilters,  // which of the two crossover filters play (bit 0 high-pass, bit 1 low-pass)
    FilterCorner,
    FilterSlope,
    FilterFamily,
    FilterBypass,
    BandFrequency,
    BandQ,
    BandGain,
    BandEnable,
    Routing,
    MixLevel,
    MixFlag,
};

// Where a value sits: its item, output channel (-1 for the scene-wide ones) and index (the
// band; 0 the high-pass and 1 the low-pass filter; the input source of routing and mixing),
// and for the mix tables the input.
struct TunePlace {
    TuneItem item = TuneItem::Source;
    std::int8_t channel = -1;
    std::int8_t index = -1;
    std::int8_t input = -1;

    friend bool operator==(const TunePlace&, const TunePlace&) = default;
};

// Calls visit(place, value) for every value of the tune of `p`, always in the same order;
// `value` is a reference to the profile's own int32_t, float or uint8_t (const for a const
// profile), so a visitor can read or set it.
template <typename Profile, typename Visit>
void forEachTuneValue(Profile& p, Visit&& visit) {
    using Place = TunePlace;
    using I = TuneItem;
    const auto s8 = [](int v) { return static_cast<std::int8_t>(v); };
    visit(Place{I::Source}, p.currentSource);
    visit(Place{I::MainVolume}, p.mainVolume);
    visit(Place{I::SubVolume}, p.subVolume);
    visit(Place{I::MainMute}, p.mainVolumeMute);
    visit(Place{I::LinkMode}, p.linkMode);
    visit(Place{I::LockMode}, p.lockMode);
    visit(Place{I::InputThreshold}, p.inputThreshold);
    for (int c = 0; c < kOutputChannels; ++c) {
        const auto at = static_cast<std::size_t>(c);
        auto& ch = p.channels[at];
        const std::int8_t channel = s8(c);
        visit(Place{I::SpeakerType, channel}, p.outputs[at]);
        visit(Place{I::LinkPartner, channel}, p.linkOutputs[at]);
        visit(Place{I::Level, channel}, ch.gain);
        visit(Place{I::Mute, channel}, ch.mute);
        visit(Place{I::Delay, channel}, ch.delay);
        visit(Place{I::Phase, channel}, ch.phase);
        visit(Place{I::EqBypass, channel}, ch.bypass);
        visit(Place{I::BandCount, channel}, ch.eqSize);
        visit(Place{I::ActiveFilters, channel}, ch.crossover.bpType);
        int f = 0;
        for (auto* filter : {&ch.crossover.hp, &ch.crossover.lp}) {
            const std::int8_t which = s8(f++);
            visit(Place{I::FilterCorner, channel, which}, filter->fs);
            visit(Place{I::FilterSlope, channel, which}, filter->slope);
            visit(Place{I::FilterFamily, channel, which}, filter->type);
            visit(Place{I::FilterBypass, channel, which}, filter->bypass);
        }
        for (int b = 0; b < kEqBands; ++b) {
            auto& band = p.bands[at][static_cast<std::size_t>(b)];
            visit(Place{I::BandFrequency, channel, s8(b)}, band.freq);
            visit(Place{I::BandQ, channel, s8(b)}, band.q);
            visit(Place{I::BandGain, channel, s8(b)}, band.gain);
            visit(Place{I::BandEnable, channel, s8(b)}, band.enable);
        }
    }
    for (int s = 0; s < kInputSources; ++s) {
        const auto source = static_cast<std::size_t>(s);
        for (int o = 0; o < kOutputChannels; ++o) {
            visit(Place{I::Routing, s8(o), s8(s)}, p.inputs[source][static_cast<std::size_t>(o)]);
        }
        for (int in = 0; in < kMixInputs; ++in) {
            for (int o = 0; o < kOutputChannels; ++o) {
                const auto out = static_cast<std::size_t>(o);
                const auto input = static_cast<std::size_t>(in);
                visit(Place{I::MixLevel, s8(o), s8(s), s8(in)}, p.mixLevel[source][input][out]);
                visit(Place{I::MixFlag, s8(o), s8(s), s8(in)}, p.mixFlag[source][input][out]);
            }
        }
    }
}

// One value that differs between two tunes: its position in the visiting order, its place and
// the two values (exact: every value of a tune is an integer or a float).
struct TuneChange {
    std::uint16_t at = 0;
    TunePlace place;
    double before = 0;
    double after = 0;

    friend bool operator==(const TuneChange&, const TuneChange&) = default;
};

// The values where `to` differs from `from`, in the visiting order.
std::vector<TuneChange> tuneDifference(const SceneProfile& from, const SceneProfile& to);

// Sets the changed values of `p` to their values before or after the changes (a list from
// tuneDifference, in its order).
enum class TuneSide { Before, After };
void applyTuneChanges(SceneProfile& p, std::span<const TuneChange> changes, TuneSide side);

// True when the two profiles hold the same tune.
bool sameTune(const SceneProfile& a, const SceneProfile& b);

// The output a value belongs to ("CH2"); empty for a scene-wide value.
std::string tuneChannelText(const TunePlace& place);
// What the value is within its output, with language keys ("${limit_band} 7
// ${limit_band_gain}").
std::string tuneSettingText(const TunePlace& place);

// The place in the window's words, with language keys: "CH2 ${limit_band} 7
// ${limit_band_gain}"; a scene-wide value has no channel.
std::string tunePlaceText(const TunePlace& place);

// One line of a listing: the place, then both values ("...: -3 → 0").
std::string tuneChangeText(const TuneChange& change);

}  // namespace oberin
