#include "app/accessible_names.h"

#include <QWidget>
#include <array>
#include <string>

#include "device/unit_limits.h"
#include "model/audio_constants.h"
#include "model/value_limits.h"
#include "ui/arrow_edit.h"
#include "ui/keyed_text.h"

namespace oberin {
namespace {

// What a screen reader adds after the name: the range a value takes and how the keyboard changes
// it ("%s" is the lowest value, the highest, then the unit), or what Space does.
struct Description {
    const char* text;
    const ValueLimit* limit;  // none: the text takes no values
    const char* unit;
};

constexpr Description kTypedGainDb{"${acc_desc_typed}", &unit_limit::kEqGainDb, "dB"};
constexpr Description kTypedMainDb{"${acc_desc_typed}", &unit_limit::kMainVolumeDb, "dB"};
constexpr Description kTypedLevelDb{"${acc_desc_typed}", &unit_limit::kChannelLevelDb, "dB"};
constexpr Description kTypedHz{"${acc_desc_typed}", &unit_limit::kFrequencyHz, "Hz"};
constexpr Description kTypedQ{"${acc_desc_typed_plain}", &unit_limit::kQ, ""};
constexpr Description kTypedDelay{"${acc_desc_delay}", &unit_limit::kDelayMs, ""};
constexpr Description kSliderGainDb{"${acc_desc_slider}", &unit_limit::kEqGainDb, "dB"};
constexpr Description kSliderMainDb{"${acc_desc_slider}", &unit_limit::kMainVolumeDb, "dB"};
constexpr Description kSliderLevelDb{"${acc_desc_slider}", &unit_limit::kChannelLevelDb, "dB"};
constexpr Description kSliderMs{"${acc_desc_slider}", &unit_limit::kDelayMs, "ms"};
constexpr Description kBandSwitch{"${acc_desc_band_on}", nullptr, ""};
constexpr Description kCurveSwitch{"${acc_desc_curve}", nullptr, ""};

// How the controls of a kind are named: their name in the window's layout before the index,
// how many there are, the text ("%s" is the channel, then the band) and the description.
struct NameRule {
    const char* control;  // the index follows for counted controls
    int count;            // 0: one control without an index, named for the current channel
    bool perBand;         // the index is a band of the current channel, not a channel
    const char* text;
    const Description* description;
};

constexpr std::array<NameRule, 14> kNameRules = {{
    {"edit_main_volume", 0, false, "${acc_main_volume}", &kTypedMainDb},
    {"slider_main_volume", 0, false, "${acc_main_volume_slider}", &kSliderMainDb},
    {"hp_freq", 0, false, "${acc_hp_freq}", &kTypedHz},
    {"lp_freq", 0, false, "${acc_lp_freq}", &kTypedHz},
    {"pt_enable_", kEqBands, true, "${acc_band_on}", &kBandSwitch},
    {"eq_slider_", kEqBands, true, "${acc_band_slider}", &kSliderGainDb},
    {"eq_gain_", kEqBands, true, "${acc_band_gain}", &kTypedGainDb},
    {"eq_q_", kEqBands, true, "${acc_band_q}", &kTypedQ},
    {"eq_freq_", kEqBands, true, "${acc_band_freq}", &kTypedHz},
    {"edit_ch_volume_", kOutputChannels, false, "${acc_level}", &kTypedLevelDb},
    {"slider_ch_volume_", kOutputChannels, false, "${acc_level_slider}", &kSliderLevelDb},
    {"edit_ch_delay_", kOutputChannels, false, "${acc_delay}", &kTypedDelay},
    {"slider_ch_delay_", kOutputChannels, false, "${acc_delay_slider}", &kSliderMs},
    {"ch_show_", kOutputChannels, false, "${acc_curve}", &kCurveSwitch},
}};

QString describe(const Description& d) {
    QStringList args;
    if (d.limit != nullptr) {
        args << QString::fromStdString(shortNumber(d.limit->lowest))
             << QString::fromStdString(shortNumber(d.limit->highest));
        if (*d.unit != '\0') {
            args << QString::fromLatin1(d.unit);
        }
    }
    return ui::formatKeyed(QString::fromLatin1(d.text), args);
}

void name(QWidget* w, const QString& text, const QString& description) {
    if (w == nullptr) {
        return;
    }
    if (auto* edit = qobject_cast<ui::UIArrowEdit*>(w)) {
        edit->setAccessibleTexts(text, description);
    } else {
        w->setAccessibleName(text);
        w->setAccessibleDescription(description);
    }
}

}  // namespace

void nameMainWindowControls(const ui::WidgetControls& controls, int currentChannel) {
    const QString current = QString::number(currentChannel + 1);
    for (const NameRule& rule : kNameRules) {
        const QString format = QString::fromLatin1(rule.text);
        const QString description = describe(*rule.description);
        if (rule.count == 0) {
            name(controls.widget(rule.control), ui::formatKeyed(format, {current}), description);
            continue;
        }
        for (int i = 0; i < rule.count; ++i) {
            const QString index = QString::number(i + 1);
            const QStringList args =
                rule.perBand ? QStringList{current, index} : QStringList{index};
            name(controls.widget(std::string(rule.control) + std::to_string(i)),
                 ui::formatKeyed(format, args), description);
        }
    }
}

}  // namespace oberin
