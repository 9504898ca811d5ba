#include "model/tune_values.h"

#include <array>
#include <string_view>
#include <type_traits>

#include "model/value_limits.h"

namespace oberin {
namespace {

// The language key of each item's name, in the order of TuneItem.
constexpr std::array<std::string_view, 27> kItemLabels = {
    "${tune_source}",           "${limit_main_volume}",   "${tune_sub_volume}",
    "${limit_main_mute}",       "${tune_link_mode}",      "${tune_lock_mode}",
    "${limit_input_threshold}", "${limit_speaker_type}",  "${limit_link_partner}",
    "${limit_level}",           "${limit_mute}",          "${limit_delay}",
    "${limit_phase}",           "${tune_eq_bypass}",      "${tune_band_count}",
    "${tune_active_filters}",   "${limit_filter_corner}", "${limit_filter_slope}",
    "${limit_filter_family}",   "${tune_filter_bypass}",  "${limit_band_frequency}",
    "${limit_band_q}",          "${limit_band_gain}",     "${tune_band_enable}",
    "${limit_routing}",         "${tune_mix_level}",      "${tune_mix_flag}",
};
static_assert(kItemLabels.size() == static_cast<std::size_t>(TuneItem::MixFlag) + 1);

std::vector<double> valuesOf(const SceneProfile& p) {
    std::vector<double> values;
    values.reserve(1600);
    forEachTuneValue(
        p, [&](const TunePlace&, const auto& v) { values.push_back(static_cast<double>(v)); });
    return values;
}

bool isBandItem(TuneItem item) {
    return item == TuneItem::BandFrequency || item == TuneItem::BandQ ||
           item == TuneItem::BandGain || item == TuneItem::BandEnable;
}

bool isFilterItem(TuneItem item) {
    return item == TuneItem::FilterCorner || item == TuneItem::FilterSlope ||
           item == TuneItem::FilterFamily || item == TuneItem::FilterBypass;
}

bool isMixItem(TuneItem item) {
    return item == TuneItem::Routing || item == TuneItem::MixLevel || item == TuneItem::MixFlag;
}

}  // namespace

std::vector<TuneChange> tuneDifference(const SceneProfile& from, const SceneProfile& to) {
    const std::vector<double> before = valuesOf(from);
    std::vector<TuneChange> changes;
    std::uint16_t at = 0;
    forEachTuneValue(to, [&](const TunePlace& place, const auto& v) {
        const auto after = static_cast<double>(v);
        if (after != before[at]) {
            changes.push_back({at, place, before[at], after});
        }
        ++at;
    });
    return changes;
}

void applyTuneChanges(SceneProfile& p, std::span<const TuneChange> changes, TuneSide side) {
    std::size_t next = 0;
    std::uint16_t at = 0;
    forEachTuneValue(p, [&](const TunePlace&, auto& v) {
        if (next < changes.size() && changes[next].at == at) {
            const TuneChange& c = changes[next++];
            v = static_cast<std::remove_reference_t<decltype(v)>>(
                side == TuneSide::Before ? c.before : c.after);
        }
        ++at;
    });
}

bool sameTune(const SceneProfile& a, const SceneProfile& b) {
    return valuesOf(a) == valuesOf(b);
}

std::string tuneChannelText(const TunePlace& place) {
    return place.channel >= 0 ? "CH" + std::to_string(place.channel + 1) : std::string();
}

std::string tuneSettingText(const TunePlace& place) {
    std::string text;
    if (isBandItem(place.item)) {
        text += "${limit_band} " + std::to_string(place.index + 1) + " ";
    } else if (isFilterItem(place.item)) {
        text += place.index == 0 ? "${high_pass} " : "${low_pass} ";
    } else if (isMixItem(place.item)) {
        text += "${tune_source} " + std::to_string(place.index + 1) + " ";
        if (place.input >= 0) {
            text += "${tune_input} " + std::to_string(place.input + 1) + " ";
        }
    }
    return text + std::string(kItemLabels[static_cast<std::size_t>(place.item)]);
}

std::string tunePlaceText(const TunePlace& place) {
    const std::string channel = tuneChannelText(place);
    return channel.empty() ? tuneSettingText(place) : channel + " " + tuneSettingText(place);
}

std::string tuneChangeText(const TuneChange& change) {
    return tunePlaceText(change.place) + ": " + shortNumber(change.before) + " \u2192 " +
           shortNumber(change.after);
}

}  // namespace oberin
