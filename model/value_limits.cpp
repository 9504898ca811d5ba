#include "model/value_limits.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace oberin {
namespace {

std::string indexed(std::string_view key, int i) {
    return std::string(key) + "[" + std::to_string(i) + "]";
}

bool isBand(Setting s) {
    return s == Setting::BandFrequency || s == Setting::BandQ || s == Setting::BandGain;
}

bool isFilter(Setting s) {
    return s == Setting::FilterFamily || s == Setting::FilterSlope || s == Setting::FilterCorner;
}

bool isChannelValue(Setting s) {
    return s == Setting::ChannelDelay || s == Setting::ChannelLevel || s == Setting::ChannelPhase ||
           s == Setting::ChannelMute;
}

// The settings the files keep beside the scenes rather than in them.
bool isUnitWide(Setting s) {
    return s == Setting::MainVolume || s == Setting::MainMute;
}

std::string scenePrefix(int scene, bool wholeFile) {
    if (scene > 0) {
        return indexed("sceneArray", scene - 1) + ".";
    }
    return wholeFile ? "currentProfile." : "";
}

}  // namespace

std::string shortNumber(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.7g", v);
    return text;
}

const SettingLimit& limitOf(Setting setting) {
    return *std::find_if(kSettingLimits.begin(), kSettingLimits.end(),
                         [&](const SettingLimit& row) { return row.setting == setting; });
}

double nearestLegal(Setting setting, double value) {
    const ValueLimit& limit = limitOf(setting).limit;
    if (std::isnan(value)) {
        return limit.lowest;
    }
    const double held = std::clamp(value, limit.lowest, limit.highest);
    if (limit.step <= 0) {
        return held;
    }
    const double steps = std::round((held - limit.lowest) / limit.step);
    return std::min(limit.lowest + steps * limit.step, limit.highest);
}

std::string valuePath(const ValueWarning& w, bool wholeFile) {
    const std::string_view key = limitOf(w.setting).fileKey;
    if (isUnitWide(w.setting)) {
        return std::string(key);
    }
    const std::string scene = scenePrefix(w.place.scene, wholeFile);
    const std::string channel = indexed("channels", w.place.channel) + ".";
    if (isChannelValue(w.setting)) {
        return scene + channel + std::string(key);
    }
    if (isFilter(w.setting)) {
        return scene + channel + "crossover." + (w.place.index == 0 ? "hp." : "lp.") +
               std::string(key);
    }
    if (isBand(w.setting)) {
        return scene + channel + indexed("eqArray", w.place.index) + "." + std::string(key);
    }
    if (w.setting == Setting::Routing) {
        return scene + indexed(key, w.place.index) + "[" + std::to_string(w.place.channel) + "]";
    }
    if (w.place.channel >= 0) {
        return scene + indexed(key, w.place.channel);
    }
    return scene + std::string(key);
}

std::string warningLine(const ValueWarning& w, bool wholeFile) {
    return valuePath(w, wholeFile) + ": read " + shortNumber(w.read) + ", used " +
           shortNumber(w.used);
}

std::string warningText(const ValueWarning& w) {
    std::string text(limitOf(w.setting).label);
    if (w.place.scene > 0) {
        text += ", ${limit_stored_scene} " + std::to_string(w.place.scene);
    }
    if (w.place.channel >= 0) {
        text += ", CH" + std::to_string(w.place.channel + 1);
    }
    if (isBand(w.setting)) {
        text += ", ${limit_band} " + std::to_string(w.place.index + 1);
    } else if (isFilter(w.setting)) {
        text += w.place.index == 0 ? ", ${high_pass}" : ", ${low_pass}";
    }
    return text + ": " + shortNumber(w.read) + " \u2192 " + shortNumber(w.used);
}

std::string warningNotice(std::span<const ValueWarning> warnings) {
    constexpr std::size_t kShownLines = 12;
    std::string text = "${limit_notice}";
    for (std::size_t i = 0; i < warnings.size() && i < kShownLines; ++i) {
        text += "\n" + warningText(warnings[i]);
    }
    if (warnings.size() > kShownLines) {
        text += "\n${limit_more} " + std::to_string(warnings.size() - kShownLines);
    }
    return text;
}

}  // namespace oberin
