/*
 * Keeps the main volume, main mute and each output channel's level, mute, phase, delay and curve
 * box in step between the skin's controls, the live profile and the unit. addRoutes ties each
 * control's notifications to an On/Set handler. A handler reads its control, clamps or rejects the
 * value, writes it into ctx_.live() and queues the matching UnitCommands write. refresh and
 * refreshChannel go the other way, from the live profile to the controls. Sliders hold the number
 * (dB for the main volume, tenths of a dB for levels, microseconds for delays), edits are
 * rewritten from it, and step buttons move the slider and then reuse the slider handler.
 */
#include "manager/level_editor.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <optional>

#include "common/debug_log.h"
#include "device/dsp_device.h"
#include "device/unit_commands.h"
#include "device/unit_limits.h"
#include "manager/control_text.h"
#include "manager/edit_rules.h"
#include "model/delay_units.h"
#include "model/unit_steps.h"
#include "model/value_rules.h"

namespace oberin {
namespace {

// Skin names of the main volume controls and the delay unit combo; routes match them as prefixes,
// except the main edit's return and focus loss, which match the name exactly.
constexpr const char* kMainSlider = "slider_main_volume";
constexpr const char* kMainEdit = "edit_main_volume";
constexpr const char* kMainMute = "main_mute";
constexpr const char* kUnitCombo = "comb_ch_unit";

// The volume the text of "${off}" stands for when it is typed into the main volume edit.
constexpr int kOffVolumeDb = -60;

// One step of the step buttons: 1 dB of the main volume, 1 dB (ten tenths) of a channel level,
// 21 microseconds of a delay.
constexpr int kMainVolumeStep = 1;
constexpr int kChannelLevelStepTenths = 10;
constexpr int kDelayStepUs = 21;

// Skin names of channel `ch`'s level and delay slider and edit, built from controlText formats.
std::string volumeSlider(int ch) {
    return controlText("slider_ch_volume_%d", ch);
}
std::string volumeEdit(int ch) {
    return controlText("edit_ch_volume_%d", ch);
}
std::string delaySlider(int ch) {
    return controlText("slider_ch_delay_%d", ch);
}
std::string delayEdit(int ch) {
    return controlText("edit_ch_delay_%d", ch);
}

// The phase box's caption follows its checked state, so refreshChannel and OnChPhase rewrite it
// together with the check.
const char* phaseText(bool reversed) {
    return reversed ? "${reverse phase}" : "${positive_phase}";
}

// Moves a slider by `step` within its range; false when it is already at that end.
bool stepSlider(ControlAccess& controls, const std::string& slider, int step) {
    // Example: a slider at its maximum stepped by +1 clamps back to the same value, so nothing is
    // set and the caller sends nothing.
    const int now = controls.value(slider);
    const int next = std::clamp(now + step, controls.minimum(slider), controls.maximum(slider));
    if (next == now) {
        return false;
    }
    controls.setValue(slider, next);
    return true;
}

// Gains closer than 0.001 dB count as equal, so a level re-derived from slider tenths that matches
// the stored float sends no trim and moves no partner.
bool sameGain(float a, float b) {
    return std::fabs(a - b) < 0.001f;
}

}  // namespace

LevelEditor::LevelEditor(EditContext& ctx) : ctx_(ctx) {}

// Routes are tried in the order added and the first match acts; channel routes pass e.index on as
// the channel.
void LevelEditor::addRoutes(ManagerRoutes& routes) {
    using notify::kKillFocus, notify::kReturn, notify::kValueChangedUp, notify::kValueChangedDown,
        notify::kValueChanged, notify::kMoveValueChanged, notify::kSelectChanged;
    // True for the up notification of an edit's spin and false for down; shared by the three step
    // routes.
    const auto up = [](const ControlEvent& e) { return e.type == kValueChangedUp; };
    routes
        .add({kValueChanged, kMoveValueChanged}, RouteMatch::StartsWith, {kMainSlider},
             [this](const ControlEvent&) { OnMainVolumeSlider(); })
        .add({kReturn, kKillFocus}, RouteMatch::Is, {kMainEdit},
             [this](const ControlEvent&) { OnMainVolumeEdit(); })
        .add({kValueChangedUp, kValueChangedDown}, RouteMatch::StartsWith, {kMainEdit},
             [this, up](const ControlEvent& e) { SetMainVolumeUp(up(e)); })
        .add({kSelectChanged}, RouteMatch::StartsWith, {kMainMute},
             [this](const ControlEvent&) { OnMainMute(); })
        .add({kValueChanged, kMoveValueChanged}, RouteMatch::StartsWith, {"slider_ch_volume_"},
             [this](const ControlEvent& e) { OnChVolumeSlider(e.index); })
        .add({kReturn, kKillFocus}, RouteMatch::StartsWith, {"edit_ch_volume_"},
             [this](const ControlEvent& e) { OnChVolumeEdit(e.index); })
        .add({kValueChangedUp, kValueChangedDown}, RouteMatch::StartsWith, {"edit_ch_volume_"},
             [this, up](const ControlEvent& e) { SetChVolumeUp(e.index, up(e)); })
        .add({kSelectChanged}, RouteMatch::StartsWith, {"ch_mute_"},
             [this](const ControlEvent& e) { OnChMute(e.index); })
        .add({kSelectChanged}, RouteMatch::StartsWith, {"ch_phase_"},
             [this](const ControlEvent& e) { OnChPhase(e.index); })
        .add({kSelectChanged}, RouteMatch::StartsWith, {"ch_show_"},
             [this](const ControlEvent& e) { OnShowCurve(e.index); })
        .add({kValueChanged, kMoveValueChanged}, RouteMatch::StartsWith, {"slider_ch_delay_"},
             [this](const ControlEvent& e) { OnChDelaySlider(e.index); })
        .add({kReturn, kKillFocus}, RouteMatch::StartsWith, {"edit_ch_delay_"},
             [this](const ControlEvent& e) { OnChDelayEdit(e.index); })
        .add({kValueChangedUp, kValueChangedDown}, RouteMatch::StartsWith, {"edit_ch_delay_"},
             [this, up](const ControlEvent& e) { SetChDelayUp(e.index, up(e)); })
        .add({notify::kItemSelect}, RouteMatch::StartsWith, {kUnitCombo},
             [this](const ControlEvent&) { OnDelayUnitChange(); });
}

// Only shows values: the main controls first, then each channel from 0 to kOutputChannels-1;
// nothing is sent to the unit.
void LevelEditor::refresh() {
    refreshMain();
    for (int ch = 0; ch < kOutputChannels; ++ch) {
        refreshChannel(ch);
    }
}

void LevelEditor::refreshMain() {
    ControlAccess& controls = ctx_.controls;
    const SceneProfile& live = ctx_.live();
    controls.setValue(kMainSlider, live.mainVolume);
    // volumeText turns a volume at or below the slider's minimum into the "${off}" text.
    controls.setText(kMainEdit, volumeText(live.mainVolume, controls.minimum(kMainSlider)));
    controls.setChecked(kMainMute, live.mainVolumeMute != 0, false);
}

void LevelEditor::refreshChannel(int ch) {
    // Channels outside the output range are ignored, so callers may pass any index.
    if (!isOutputChannel(ch)) {
        return;
    }
    ControlAccess& controls = ctx_.controls;
    const SceneProfile& live = ctx_.live();
    const ChannelSettings& c = channelOf(live, ch);
    showLevel(ch);
    controls.setChecked(controlText("ch_mute_%d", ch), c.mute != 0, false);
    const std::string phase = controlText("ch_phase_%d", ch);
    controls.setChecked(phase, c.phase != 0, false);
    controls.setText(phase, phaseText(c.phase != 0));
    // The stored delay is in milliseconds; the slider and edit work in whole microseconds from
    // delayMicroseconds.
    const int us = delayMicroseconds(c.delay);
    controls.setValue(delaySlider(ch), us);
    showDelay(ch, us);
    controls.setChecked(controlText("ch_show_%d", ch),
                        live.showChEqualizer[static_cast<std::size_t>(ch)] != 0, false);
}

// ---- main volume and mute

void LevelEditor::OnMainVolumeSlider() {
    ControlAccess& controls = ctx_.controls;
    const int volume = controls.value(kMainSlider);
    OLOG("on main volume change to %d dB\n", volume);
    controls.setText(kMainEdit, volumeText(volume, controls.minimum(kMainSlider)));
    // The profile keeps the volume in dB as the slider shows it; mainVolumeOnWire gives the value
    // written to the unit.
    ctx_.live().mainVolume = volume;
    UnitCommands(ctx_.device).Main_Volume_Ctrl(mainVolumeOnWire(volume), Delivery::Queued);
}

void LevelEditor::OnMainVolumeEdit() {
    ControlAccess& controls = ctx_.controls;
    const std::string text = controls.text(kMainEdit);
    // Typing the resolved "${off}" text means -60 dB; any other text must read as an integer, or
    // `typed` stays empty.
    const std::optional<int> typed = isOffText(text) ? kOffVolumeDb : readIntegerText(text);
    const int minimum = controls.minimum(kMainSlider);
    // Rejected text: the edit is restored from the slider, which still holds the last accepted
    // volume, and nothing is stored or sent.
    if (!typed) {
        controls.setText(kMainEdit, volumeText(controls.value(kMainSlider), minimum));
        controls.showRejected(kMainEdit);
        return;
    }
    // Example: with a slider range of -60 to 0, typing 12 stores 0, and typing the off text stores
    // -60, which volumeText shows as off again.
    const int volume = std::clamp(*typed, minimum, controls.maximum(kMainSlider));
    OLOG("on main volume edit change to %d dB\n", volume);
    controls.setValue(kMainSlider, volume);
    controls.setText(kMainEdit, volumeText(volume, minimum));
    ctx_.live().mainVolume = volume;
    UnitCommands(ctx_.device).Main_Volume_Ctrl(mainVolumeOnWire(volume), Delivery::Queued);
}

void LevelEditor::SetMainVolumeUp(bool up) {
    OLOG("SetMainVolumeUp %d \n", up ? 1 : 0);
    // Only a step that moved the slider sends; OnMainVolumeSlider then reads the slider back, so
    // edit, profile and unit all take the new value.
    if (stepSlider(ctx_.controls, kMainSlider, up ? kMainVolumeStep : -kMainVolumeStep)) {
        OnMainVolumeSlider();
    }
}

// Reads the box after the click has toggled it, stores 0 or 1 and queues Mute_Ctrl with the same
// flag.
void LevelEditor::OnMainMute() {
    const bool mute = ctx_.controls.checked(kMainMute);
    ctx_.live().mainVolumeMute = mute ? 1 : 0;
    OLOG("set main mute to %d\n", mute ? 1 : 0);
    UnitCommands(ctx_.device).Mute_Ctrl(mute ? 1 : 0, Delivery::Queued);
}

// ---- channel level

void LevelEditor::OnChVolumeSlider(int channel) {
    if (!isOutputChannel(channel)) {
        return;
    }
    // The slider counts tenths of a dB: 125 becomes a gain of 12.5 dB.
    const int tenths = ctx_.controls.value(volumeSlider(channel));
    const float gain = static_cast<float>(tenths) / 10.0f;
    OLOG("set channel %d volume to %.1fdB\n", channel, static_cast<double>(gain));
    // The edit is rewritten before the equality check, so it matches the slider even when nothing
    // is sent.
    showChannelLevel(channel, tenths);
    ChannelSettings& c = channelOf(ctx_.live(), channel);
    // A move within 0.001 dB stores and sends nothing, and no partner follows.
    if (sameGain(gain, c.gain)) {
        return;
    }
    // The old gain is kept for followLevel, which moves a linked partner by the difference.
    const float previous = c.gain;
    c.gain = gain;
    // The moved channel's trim is written with scene argument 0; subwoofer followers in
    // followLevel use sceneArgument of the live profile.
    sendTrim(channel, 0);
    followLevel(channel, previous);
}

void LevelEditor::OnChVolumeEdit(int channel) {
    if (!isOutputChannel(channel)) {
        return;
    }
    ControlAccess& controls = ctx_.controls;
    const std::string slider = volumeSlider(channel);
    const std::string text = controls.text(volumeEdit(channel));
    // The edit shows "${off}" at the bottom of the range; leaving it as it is keeps that level.
    const int minimum = controls.minimum(slider) / 10;
    const std::optional<int> typed = isOffText(text) ? minimum : readIntegerText(text);
    if (!typed) {
        showChannelLevel(channel, controls.value(slider));
        controls.showRejected(volumeEdit(channel));
        return;
    }
    // Only whole dB can be typed here: bounds are the slider's tenths divided by 10 (-600 gives
    // -60), and the slider is set to db*10, so typing 7 sets 70.
    const int db = std::clamp(*typed, minimum, controls.maximum(slider) / 10);
    controls.setValue(slider, db * 10);
    showChannelLevel(channel, db * 10);
    ChannelSettings& c = channelOf(ctx_.live(), channel);
    const auto gain = static_cast<float>(db);
    if (sameGain(gain, c.gain)) {
        return;
    }
    const float previous = c.gain;
    c.gain = gain;
    OLOG("set channe %d volume to %.1fdB\n", channel, static_cast<double>(gain));
    sendTrim(channel, 0);
    followLevel(channel, previous);
}

void LevelEditor::SetChVolumeUp(int channel, bool up) {
    if (!isOutputChannel(channel)) {
        return;
    }
    OLOG("SetChVolumeUp %d \n", up ? 1 : 0);
    // One step is 10 tenths, that is 1 dB; at either end of the range nothing happens.
    if (stepSlider(ctx_.controls, volumeSlider(channel),
                   up ? kChannelLevelStepTenths : -kChannelLevelStepTenths)) {
        OnChVolumeSlider(channel);
    }
}

void LevelEditor::followLevel(int channel, float previous) {
    SceneProfile& live = ctx_.live();
    const float gain = channelOf(live, channel).gain;
    ControlAccess& controls = ctx_.controls;
    if (const int partner = linkPartner(live, channel); partner >= 0) {
        // The partner keeps its own level and moves by the same amount.
        const std::string slider = volumeSlider(partner);
        // Example: the gain went from -3.0 to -1.5 dB, so the difference rounds to 15 tenths and a
        // partner slider at -80 moves to -65. The partner's gain is taken from the clamped slider
        // value, so at a range end it moves less than the channel did.
        const int moved = std::clamp(
            controls.value(slider) + static_cast<int>(std::lround((gain - previous) * 10.0f)),
            controls.minimum(slider), controls.maximum(slider));
        controls.setValue(slider, moved);
        showChannelLevel(partner, moved);
        channelOf(live, partner).gain = static_cast<float>(moved) / 10.0f;
        sendTrim(partner, 0);
        return;
    }
    // Without a link the two subwoofers play at one level.
    const int32_t other = otherSubwoofer(live.outputs[static_cast<std::size_t>(channel)]);
    // A 0 from otherSubwoofer means the type has no counterpart, and nothing follows.
    if (other == 0) {
        return;
    }
    // Every other channel holding the counterpart type takes the same gain, not the difference;
    // channels already within 0.001 dB are skipped, and the others are redrawn and sent.
    for (int ch = 0; ch < kOutputChannels; ++ch) {
        ChannelSettings& c = channelOf(live, ch);
        if (ch == channel || live.outputs[static_cast<std::size_t>(ch)] != other ||
            sameGain(c.gain, gain)) {
            continue;
        }
        c.gain = gain;
        showLevel(ch);
        sendTrim(ch, sceneArgument(live));
    }
}

void LevelEditor::sendTrim(int channel, std::uint8_t scene) {
    // The unit is sent the attenuation.
    const std::array<float, 1> attenuation{-channelOf(ctx_.live(), channel).gain};
    const auto ch = static_cast<std::uint8_t>(channel);
    // Source byte 0 and the channel as both ends of the range, so the one value writes this
    // channel alone.
    UnitCommands(ctx_.device).Trim_Ctrl(scene, 0, ch, ch, attenuation, Delivery::Queued);
}

void LevelEditor::showLevel(int channel) {
    // Rounds the float gain to tenths, e.g. -4.46 dB becomes -45, and sets the slider without
    // firing a send.
    const int tenths = static_cast<int>(std::lround(channelOf(ctx_.live(), channel).gain * 10.0f));
    ctx_.controls.setValue(volumeSlider(channel), tenths);
    showChannelLevel(channel, tenths);
}

// Integer division drops the tenth: 125 tenths shows as 12dB, -125 as -12dB. A value at or below
// the slider's minimum in whole dB shows "${off}".
void LevelEditor::showChannelLevel(int channel, int sliderValue) {
    ctx_.controls.setText(
        volumeEdit(channel),
        volumeText(sliderValue / 10, ctx_.controls.minimum(volumeSlider(channel)) / 10));
}

// ---- mute, phase, curve

void LevelEditor::OnChMute(int channel) {
    if (!isOutputChannel(channel)) {
        return;
    }
    const bool mute = ctx_.controls.checked(controlText("ch_mute_%d", channel));
    channelOf(ctx_.live(), channel).mute = mute ? 1 : 0;
    OLOG("channel %d mute seleted %d\n", channel, mute ? 1 : 0);
    sendChannelFlag(&UnitCommands::Mute_Ch_Ctrl, channel, mute);
}

void LevelEditor::OnChPhase(int channel) {
    if (!isOutputChannel(channel)) {
        return;
    }
    const std::string box = controlText("ch_phase_%d", channel);
    const bool reversed = ctx_.controls.checked(box);
    OLOG("channel %d phase seleted %d\n", channel, reversed ? 1 : 0);
    // The caption is rewritten to match the new check before the flag is stored and sent.
    ctx_.controls.setText(box, phaseText(reversed));
    channelOf(ctx_.live(), channel).phase = reversed ? 1 : 0;
    sendChannelFlag(&UnitCommands::Phase_Ctrl, channel, reversed);
}

// Calls the given UnitCommands member through the pointer, with the flag as a one-byte value for
// this one channel under the live profile's scene argument.
void LevelEditor::sendChannelFlag(ChannelByteWrite write, int channel, bool on) {
    const std::array<std::uint8_t, 1> value{static_cast<std::uint8_t>(on ? 1 : 0)};
    const auto ch = static_cast<std::uint8_t>(channel);
    UnitCommands unit(ctx_.device);
    (unit.*write)(sceneArgument(ctx_.live()), 0, ch, ch, value, Delivery::Queued);
}

void LevelEditor::OnShowCurve(int channel) {
    if (!isOutputChannel(channel)) {
        return;
    }
    // Only the profile flag changes and the equalizer view is asked to redraw when a callback is
    // set; nothing is sent to the unit.
    ctx_.live().showChEqualizer[static_cast<std::size_t>(channel)] =
        ctx_.controls.checked(controlText("ch_show_%d", channel)) ? 1 : 0;
    if (ctx_.updateEqualizer) {
        ctx_.updateEqualizer();
    }
}

// ---- delay

void LevelEditor::OnChDelayEdit(int channel) {
    if (!isOutputChannel(channel)) {
        return;
    }
    const std::string edit = delayEdit(channel);
    const std::string text = ctx_.controls.text(edit);
    ChannelSettings& c = channelOf(ctx_.live(), channel);
    // Leaving the field as it shows the stored delay changes nothing: read back in centimetres
    // or inches, the shown tenth would move the delay by up to half of it.
    if (text == delayText(delayMicroseconds(c.delay))) {
        return;
    }
    // The number is read in the unit chosen in the combo; delayFromTyped converts it to the stored
    // milliseconds.
    const std::optional<double> typed = readRealText(text);
    // Unreadable text: the edit is rewritten from the stored delay, which is unchanged.
    if (!typed) {
        showDelay(channel);
        ctx_.controls.showRejected(edit);
        return;
    }
    OLOG("channel %d delay edit value %.3f\n", channel, *typed);
    c.delay = delayFromTyped(*typed, delayUnit());
    // Slider and edit are rewritten from the converted delay, so they show what was stored rather
    // than what was typed.
    const int microseconds = delayMicroseconds(c.delay);
    ctx_.controls.setValue(delaySlider(channel), microseconds);
    showDelay(channel, microseconds);
    sendDelay(channel);
}

void LevelEditor::OnChDelaySlider(int channel) {
    if (!isOutputChannel(channel)) {
        return;
    }
    const int microseconds = ctx_.controls.value(delaySlider(channel));
    // Example: a slider at 2100 µs stores a delay of 2.1 ms.
    const float ms = static_cast<float>(microseconds) / 1000.0f;
    OLOG("channel %d delay value %.3f\n", channel, static_cast<double>(ms));
    channelOf(ctx_.live(), channel).delay = ms;
    showDelay(channel, microseconds);
    sendDelay(channel);
}

void LevelEditor::SetChDelayUp(int channel, bool up) {
    if (!isOutputChannel(channel)) {
        return;
    }
    OLOG("SetChDelayUp %d \n", up ? 1 : 0);
    // One step is 21 µs; at either end of the slider nothing is stored or sent.
    if (stepSlider(ctx_.controls, delaySlider(channel), up ? kDelayStepUs : -kDelayStepUs)) {
        OnChDelaySlider(channel);
    }
}

// Rewrites every delay edit from its stored delay in the newly chosen unit; stored delays are
// untouched and nothing is sent. It then makes visible the indicator of each type assigned to an
// output (type 0 is skipped).
void LevelEditor::OnDelayUnitChange() {
    OLOG("on eq comb_ch_unit valuechanged\n");
    OLOG("value %d\n", ctx_.controls.selectedIndex(kUnitCombo));
    for (int ch = 0; ch < kOutputChannels; ++ch) {
        showDelay(ch);
    }
    const SceneProfile& live = ctx_.live();
    for (int32_t type : live.outputs) {
        if (type != 0) {
            ctx_.controls.setVisible(controlText("speaker_%d", type), true);
        }
    }
}

void LevelEditor::showDelay(int channel) {
    const float ms = channelOf(ctx_.live(), channel).delay;
    showDelay(channel, delayMicroseconds(ms));
}

void LevelEditor::showDelay(int channel, int microseconds) {
    ctx_.controls.setText(delayEdit(channel), delayText(microseconds));
}

// Read from the combo on every call, so edits and typed values always use the unit currently
// selected.
DelayUnit LevelEditor::delayUnit() const {
    return delayUnitOfIndex(ctx_.controls.selectedIndex(kUnitCombo));
}

std::string LevelEditor::delayText(int microseconds) const {
    return oberin::delayText(microseconds, delayUnit());
}

void LevelEditor::sendDelay(int channel) {
    // The delay goes in milliseconds as stored, for this one channel under the live profile's
    // scene argument.
    const std::array<float, 1> delay{channelOf(ctx_.live(), channel).delay};
    const auto ch = static_cast<std::uint8_t>(channel);
    UnitCommands(ctx_.device)
        .Delay_Ctrl(sceneArgument(ctx_.live()), 0, ch, ch, delay, Delivery::Queued);
}

// ---- texts

void LevelEditor::UpdateAllVolumeEdit() {
    OLOG("EqualizerManager::UpdateAllVolumeEdit\n");
    ControlAccess& controls = ctx_.controls;
    const int volume = controls.value(kMainSlider);
    OLOG("on main volume edit change to %d dB\n", volume);
    controls.setText(kMainEdit, volumeText(volume, controls.minimum(kMainSlider)));
    for (int ch = 0; ch < kOutputChannels; ++ch) {
        const int tenths = controls.value(volumeSlider(ch));
        OLOG("on ch volume edit change to %d dB\n", tenths / 10);
        showChannelLevel(ch, tenths);
    }
}

// Example: with a minimum of -60, -60 and anything below show as "${off}", while -59 shows as
// -59dB.
std::string LevelEditor::volumeText(int db, int minimumDb) const {
    return db <= minimumDb ? std::string("${off}") : controlText("%ddB", db);
}

// Compares with the resolved off text, so it matches whatever the current language shows.
bool LevelEditor::isOffText(const std::string& text) const {
    return text == ctx_.controls.resolve("${off}");
}

}  // namespace oberin
