#include "manager/crossover_editor.h"

#include <array>
#include <optional>
#include <string>

#include "common/debug_log.h"
#include "device/dsp_device.h"
#include "device/unit_commands.h"
#include "manager/control_text.h"
#include "manager/edit_rules.h"
#include "model/value_rules.h"

namespace oberin {
namespace {

using Side = CrossoverEditor::Side;

// What tells the two filters apart: their controls, their filter number on the wire and the
// words of their log lines.
struct SideControls {
    const char* freq;
    const char* type;
    const char* slope;
    FilterSettings CrossoverSettings::*filter;
    std::uint8_t filterNumber;
    const char* logName;   // "hp" / "lp"
    const char* stepName;  // "SetHpFreqUp" / "SetLpFreqUp"
};

constexpr std::array<SideControls, 2> kSides = {{
    {"hp_freq", "hp_type", "hp_slop", &CrossoverSettings::hp, 2, "hp", "SetHpFreqUp"},
    {"lp_freq", "lp_type", "lp_slop", &CrossoverSettings::lp, 1, "lp", "SetLpFreqUp"},
}};

const SideControls& controlsOf(Side side) {
    return kSides[static_cast<std::size_t>(side)];
}

// A typed or stepped corner of `side`, kept in order with the other filter.
int32_t orderedFreq(const CrossoverSettings& x, Side side, int32_t hz) {
    return side == Side::HighPass ? x.orderedHpFreq(hz) : x.orderedLpFreq(hz);
}

std::string hzText(int32_t hz) {
    return controlText("%dHz", hz);
}

}  // namespace

CrossoverEditor::CrossoverEditor(EditContext& ctx) : ctx_(ctx) {}

void CrossoverEditor::addRoutes(ManagerRoutes& routes) {
    for (Side side : {Side::HighPass, Side::LowPass}) {
        const SideControls& c = controlsOf(side);
        routes.add({notify::kItemSelect}, RouteMatch::StartsWith, {c.type},
                   [this, side](const ControlEvent&) { setType(side); });
        routes.add({notify::kItemSelect}, RouteMatch::StartsWith, {c.slope},
                   [this, side](const ControlEvent&) { setSlope(side); });
        routes.add({notify::kReturn, notify::kKillFocus}, RouteMatch::StartsWith, {c.freq},
                   [this, side](const ControlEvent&) { setFreqFromText(side); });
        routes.add({notify::kValueChangedUp, notify::kValueChangedDown}, RouteMatch::StartsWith,
                   {c.freq}, [this, side](const ControlEvent& e) {
                       stepFreq(side, e.type == notify::kValueChangedUp);
                   });
    }
    // The graph's user data names its selected band, which a crossover drag does not need: the
    // corner is taken whatever band is selected.
    routes.add({notify::kEqualizerHp}, RouteMatch::Is, {"equalizer"},
               [this](const ControlEvent&) { EqualizerCallback(1); });
    routes.add({notify::kEqualizerLp}, RouteMatch::Is, {"equalizer"},
               [this](const ControlEvent&) { EqualizerCallback(2); });
}

void CrossoverEditor::SetFreqDivider(int channel) {
    if (!isOutputChannel(channel)) {
        return;
    }
    const CrossoverSettings& x = channelOf(ctx_.live(), channel).crossover;
    ControlAccess& controls = ctx_.controls;
    OLOG("on SetFreqDivider getHPType %d\n", x.hpType());
    controls.setSelectedIndex("hp_type", x.hpType());
    OLOG("on SetFreqDivider getLPType %d\n", x.lpType());
    controls.setSelectedIndex("lp_type", x.lpType());
    OLOG("on SetFreqDivider getHPFs %d\n", x.hpFreq());
    OLOG("on SetFreqDivider getLPFs %d\n", x.lpFreq());
    controls.setText("hp_freq", hzText(x.hpFreq()));
    controls.setText("lp_freq", hzText(x.lpFreq()));
    OLOG("on SetFreqDivider getHPSlope %d\n", x.hpSlope());
    OLOG("on SetFreqDivider getLPSlope %d\n", x.lpSlope());
    controls.setSelectedIndex("hp_slop", x.hpSlope());
    controls.setSelectedIndex("lp_slop", x.lpSlope());
}

void CrossoverEditor::setFreqFromText(Side side) {
    const SideControls& c = controlsOf(side);
    const std::optional<int32_t> typed = readFrequencyText(ctx_.controls.text(c.freq));
    if (!typed) {
        // Neither the channel nor its partner hears of a text that holds no number.
        showFreq(side, (ctx_.channel().crossover.*c.filter).fs);
        ctx_.controls.showRejected(c.freq);
        return;
    }
    OLOG("set %s freq to %d \n", c.logName, *typed);
    const int32_t hz = orderedFreq(ctx_.channel().crossover, side, *typed);
    const int channel = ctx_.currentChannel;
    const int partner = linkPartner(ctx_.live(), channel);
    // The partner takes the corner as it is; its other filter is not checked.
    storeFreq(side, channel, hz);
    if (partner >= 0) {
        storeFreq(side, partner, hz);
    }
    showFreq(side, hz);
    changed();
    sendFilter(side, channel);
    if (partner >= 0) {
        sendFilter(side, partner);
    }
}

void CrossoverEditor::stepFreq(Side side, bool up) {
    const SideControls& c = controlsOf(side);
    OLOG("%s up(%d)\n", c.stepName, up ? 1 : 0);
    const CrossoverSettings& x = ctx_.channel().crossover;
    const int32_t now = (x.*c.filter).fs;
    if ((up && now >= kMaxFrequency) || (!up && now <= kMinFrequency)) {
        return;
    }
    showFreq(side, orderedFreq(x, side, logFrequencyStep(now, up)));
    setFreqFromText(side);
}

void CrossoverEditor::setSlope(Side side) {
    const SideControls& c = controlsOf(side);
    applyChoice(side, c.slope, "slop", &FilterSettings::slope, &FilterSettings::setSlope);
}

void CrossoverEditor::setType(Side side) {
    const SideControls& c = controlsOf(side);
    applyChoice(side, c.type, "type", &FilterSettings::type, &FilterSettings::setType);
}

void CrossoverEditor::applyChoice(Side side, const char* combo, const char* what,
                                  int32_t FilterSettings::*stored,
                                  void (FilterSettings::*set)(int32_t)) {
    const SideControls& c = controlsOf(side);
    const int chosen = ctx_.controls.selectedIndex(combo);
    OLOG("set %s %s to %s index ", c.logName, what, ctx_.controls.text(combo).c_str());
    OLOG("%d\n", chosen);
    const int channel = ctx_.currentChannel;
    // A choice the setter does not take as it is (no item, the blank type item) is stored as
    // its rule says, and the combo shows what is stored. Nothing is sent when that is what the
    // filter holds already.
    FilterSettings chosenFilter = ctx_.channel().crossover.*c.filter;
    (chosenFilter.*set)(chosen);
    ctx_.controls.setSelectedIndex(combo, chosenFilter.*stored);
    if (chosenFilter.*stored == ctx_.channel().crossover.*c.filter.*stored) {
        return;
    }
    const int partner = linkPartner(ctx_.live(), channel);
    for (int ch : {channel, partner}) {
        if (ch >= 0) {
            CrossoverSettings& x = channelOf(ctx_.live(), ch).crossover;
            (x.*c.filter.*set)(chosen);
            x.bpType = x.activeFilters();
        }
    }
    changed();
    sendFilter(side, channel);
    if (partner >= 0) {
        sendFilter(side, partner);
    }
}

void CrossoverEditor::EqualizerCallback(int kind) {
    if (kind != 1 && kind != 2) {
        return;
    }
    const Side side = kind == 1 ? Side::HighPass : Side::LowPass;
    const int32_t dragged = side == Side::HighPass ? ctx_.view.hpFreq() : ctx_.view.lpFreq();
    OLOG("EqualizerCallback mLpFreq(%d)\n", dragged);
    const int channel = ctx_.currentChannel;
    storeFreq(side, channel, dragged);
    const CrossoverSettings& x = ctx_.channel().crossover;
    showFreq(side, (x.*controlsOf(side).filter).fs);
    sendFilter(side, channel);
    const int partner = linkPartner(ctx_.live(), channel);
    if (partner >= 0) {
        storeFreq(side, partner, dragged);
        sendFilter(side, partner);
    }
    changed();
}

void CrossoverEditor::storeFreq(Side side, int channel, int32_t hz) {
    CrossoverSettings& x = channelOf(ctx_.live(), channel).crossover;
    if (side == Side::HighPass) {
        x.setHpFreq(hz);
    } else {
        x.setLpFreq(hz);
    }
}

void CrossoverEditor::sendFilter(Side side, int channel) {
    const SideControls& c = controlsOf(side);
    const FilterSettings& f = channelOf(ctx_.live(), channel).crossover.*c.filter;
    // A bypassed filter goes out with slope 0, which is what bypasses it on the unit.
    const int slope = f.bypass != 0 ? 0 : f.slope;
    UnitCommands(ctx_.device)
        .Filter_Ctrl(sceneArgument(ctx_.live()), 0, static_cast<std::uint8_t>(channel),
                     c.filterNumber, static_cast<std::uint16_t>(f.fs),
                     static_cast<std::uint8_t>(slope), static_cast<std::uint8_t>(f.type),
                     Delivery::Queued);
}

void CrossoverEditor::showFreq(Side side, int32_t hz) {
    ctx_.controls.setText(controlsOf(side).freq, hzText(hz));
}

void CrossoverEditor::changed() {
    if (ctx_.updateEqualizer) {
        ctx_.updateEqualizer();
    }
}

}  // namespace oberin
