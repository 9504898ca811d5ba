#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>

#include "device/unit_limits.h"

namespace oberin {

// Every setting of the model the unit holds to a limit.
enum class Setting {
    ChannelDelay,
    ChannelLevel,
    ChannelPhase,
    ChannelMute,
    FilterFamily,
    FilterSlope,
    FilterCorner,
    BandFrequency,
    BandQ,
    BandGain,
    SpeakerType,
    LinkPartner,
    CurrentChannel,
    Routing,
    MainVolume,
    MainMute,
    InputThreshold,
};

// One row of the table: the setting, the key a profile file stores it under, the language key
// of its name in the window's notices and its limit.
struct SettingLimit {
    Setting setting;
    std::string_view fileKey;
    std::string_view label;
    ValueLimit limit;
};

// clang-format off
inline constexpr std::array kSettingLimits = {
    SettingLimit{Setting::ChannelDelay,   "delay",          "${limit_delay}",           unit_limit::kDelayMs},
    SettingLimit{Setting::ChannelLevel,   "gain",           "${limit_level}",           unit_limit::kChannelLevelDb},
    SettingLimit{Setting::ChannelPhase,   "phase",          "${limit_phase}",           unit_limit::kSwitch},
    SettingLimit{Setting::ChannelMute,    "mute",           "${limit_mute}",            unit_limit::kSwitch},
    SettingLimit{Setting::FilterFamily,   "type",           "${limit_filter_family}",   unit_limit::kFilterFamily},
    SettingLimit{Setting::FilterSlope,    "slope",          "${limit_filter_slope}",    unit_limit::kFilterSlope},
    SettingLimit{Setting::FilterCorner,   "fs",             "${limit_filter_corner}",   unit_limit::kFrequencyHz},
    SettingLimit{Setting::BandFrequency,  "freq",           "${limit_band_frequency}",  unit_limit::kFrequencyHz},
    SettingLimit{Setting::BandQ,          "eqFactor",       "${limit_band_q}",          unit_limit::kQ},
    SettingLimit{Setting::BandGain,       "eqGain",         "${limit_band_gain}",       unit_limit::kEqGainDb},
    SettingLimit{Setting::SpeakerType,    "outputs",        "${limit_speaker_type}",    unit_limit::kSpeakerType},
    SettingLimit{Setting::LinkPartner,    "linkOutputs",    "${limit_link_partner}",    unit_limit::kLinkPartner},
    SettingLimit{Setting::CurrentChannel, "currChannel",    "${limit_current_channel}", unit_limit::kOutputChannel},
    SettingLimit{Setting::Routing,        "inputs",         "${limit_routing}",         unit_limit::kRoutingMask},
    SettingLimit{Setting::MainVolume,     "mainVolume",     "${limit_main_volume}",     unit_limit::kMainVolumeDb},
    SettingLimit{Setting::MainMute,       "mainVolumeMute", "${limit_main_mute}",       unit_limit::kSwitch},
    SettingLimit{Setting::InputThreshold, "inputThreshold", "${limit_input_threshold}", unit_limit::kInputThresholdDb},
};
// clang-format on

const SettingLimit& limitOf(Setting setting);

// A value as a person reads it: no more digits than a float holds ("5.8", "-3", "0.125").
std::string shortNumber(double v);

// The legal value nearest to `value`: held within the setting's limit, then on its step (a Q of
// 2.89 is 2.9, a delay of 40 ms is 15). A NaN is the lowest value.
double nearestLegal(Setting setting, double value);

// Where a value sits in a profile: its scene (0 the live one, 1-10 a stored one), output channel
// and the index within it (band; 0 high-pass and 1 low-pass of a crossover; the input source of
// a routing mask). -1: not part of the place.
struct ValuePlace {
    int scene = 0;
    int channel = -1;
    int index = -1;

    friend bool operator==(const ValuePlace&, const ValuePlace&) = default;
};

// A value that was outside its limit and was replaced by the nearest legal one.
struct ValueWarning {
    Setting setting;
    ValuePlace place;
    double read;
    double used;

    friend bool operator==(const ValueWarning&, const ValueWarning&) = default;
};

// The path of the value in a profile file ("sceneArray[2].channels[1].eqArray[4].eqGain";
// `wholeFile` puts the live scene's settings under "currentProfile").
std::string valuePath(const ValueWarning& warning, bool wholeFile);

// One line for a person reading a terminal or the log: "<path>: read <value>, used <value>".
std::string warningLine(const ValueWarning& warning, bool wholeFile);

// The same in the window's words: the setting's name and its place as language keys, then
// "read → used" ("${limit_band_gain}, CH2, ${limit_band} 5: -1000000 → -18").
std::string warningText(const ValueWarning& warning);

// The notice that tells the user of values held within their limits: a heading, then one line
// per value (warningText), the first dozen of them and how many more there were.
std::string warningNotice(std::span<const ValueWarning> warnings);

// Holds `value` to its setting's limit. True, with a warning added to `warnings`, when it was
// outside.
// A value within the limit is left as it is, off its step or not: placing values on the unit's
// steps is no change a person needs to hear of (model/unit_steps.h).
template <typename T, typename Warnings>
bool holdWithinLimit(Setting setting, ValuePlace place, T& value, Warnings& warnings) {
    const double read = static_cast<double>(value);
    if (limitOf(setting).limit.holds(read)) {
        return false;
    }
    const double used = nearestLegal(setting, read);
    value = static_cast<T>(used);
    warnings.push_back(ValueWarning{setting, place, read, used});
    return true;
}

}  // namespace oberin
