#include "app/accessible_names.h"

#include <QWidget>
#include <array>
#include <string>

#include "model/audio_constants.h"
#include "ui/arrow_edit.h"
#include "ui/keyed_text.h"

namespace oberin {
namespace {

// How the controls of a kind are named: their name in the window's layout before the index,
// how many there are, and the text ("%s" is the channel, then the band).
struct NameRule {
    const char* control;  // the index follows for counted controls
    int count;            // 0: one control without an index, named for the current channel
    bool perBand;         // the index is a band of the current channel, not a channel
    const char* text;
};

constexpr std::array<NameRule, 14> kNameRules = {{
    {"edit_main_volume", 0, false, "${acc_main_volume}"},
    {"slider_main_volume", 0, false, "${acc_main_volume_slider}"},
    {"hp_freq", 0, false, "${acc_hp_freq}"},
    {"lp_freq", 0, false, "${acc_lp_freq}"},
    {"pt_enable_", kEqBands, true, "${acc_band_on}"},
    {"eq_slider_", kEqBands, true, "${acc_band_slider}"},
    {"eq_gain_", kEqBands, true, "${acc_band_gain}"},
    {"eq_q_", kEqBands, true, "${acc_band_q}"},
    {"eq_freq_", kEqBands, true, "${acc_band_freq}"},
    {"edit_ch_volume_", kOutputChannels, false, "${acc_level}"},
    {"slider_ch_volume_", kOutputChannels, false, "${acc_level_slider}"},
    {"edit_ch_delay_", kOutputChannels, false, "${acc_delay}"},
    {"slider_ch_delay_", kOutputChannels, false, "${acc_delay_slider}"},
    {"ch_show_", kOutputChannels, false, "${acc_curve}"},
}};

void name(QWidget* w, const QString& text) {
    if (w == nullptr) {
        return;
    }
    if (auto* edit = qobject_cast<ui::UIArrowEdit*>(w)) {
        edit->setAccessibleTexts(text, ui::formatKeyed(QStringLiteral("${acc_step_up}"), {}),
                                 ui::formatKeyed(QStringLiteral("${acc_step_down}"), {}));
    } else {
        w->setAccessibleName(text);
    }
}

}  // namespace

void nameMainWindowControls(const ui::WidgetControls& controls, int currentChannel) {
    const QString current = QString::number(currentChannel + 1);
    for (const NameRule& rule : kNameRules) {
        const QString format = QString::fromLatin1(rule.text);
        if (rule.count == 0) {
            name(controls.widget(rule.control), ui::formatKeyed(format, {current}));
            continue;
        }
        for (int i = 0; i < rule.count; ++i) {
            const QString index = QString::number(i + 1);
            const QStringList args =
                rule.perBand ? QStringList{current, index} : QStringList{index};
            name(controls.widget(std::string(rule.control) + std::to_string(i)),
                 ui::formatKeyed(format, args));
        }
    }
}

}  // namespace oberin
