#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "device/dsp_device.h"
#include "device/unit_commands.h"
#include "manager/edit_context.h"
#include "manager/edit_rules.h"
#include "manager/manager_routes.h"
#include "model/delay_units.h"

namespace oberin {

// The main volume and mute, and per output channel the level, delay, phase, mute and the box
// that shows its curve. Each change updates the live profile and sends its write queued.
// Channel levels follow the link partner, or without one the subwoofer on the other side;
// mute, phase and delay act on their channel alone.
class LevelEditor {
public:
    explicit LevelEditor(EditContext& ctx);

    // The rows for the main volume, the channel strips, the delay unit and the curve boxes.
    void addRoutes(ManagerRoutes& routes);
    // Shows the main volume and mute and every channel strip as the live profile holds them.
    void refresh();
    // The main volume slider, its edit and the main mute box alone.
    void refreshMain();
    // One channel strip: level, mute, phase, delay and its curve box.
    void refreshChannel(int channel);

    // --- Main volume and mute ---
    void OnMainVolumeSlider();
    void OnMainVolumeEdit();
    void SetMainVolumeUp(bool up);
    void OnMainMute();

    // --- Channel strips (channel 0-5; other numbers are ignored) ---
    void OnChVolumeSlider(int channel);
    void OnChVolumeEdit(int channel);
    void SetChVolumeUp(int channel, bool up);
    void OnChMute(int channel);
    void OnChPhase(int channel);
    void OnChDelaySlider(int channel);
    void OnChDelayEdit(int channel);
    void SetChDelayUp(int channel, bool up);
    // The delay unit chosen in `comb_ch_unit`: every delay edit is written in it.
    void OnDelayUnitChange();
    // The curve box of a channel: shows or hides its curve in the graph.
    void OnShowCurve(int channel);

    // Rewrites the volume edits, so that "${off}" reads in the current language.
    void UpdateAllVolumeEdit();

    // Shows the stored level of `channel` on its slider and edit; sends nothing.
    void showLevel(int channel);
    // Sends the stored level of `channel` (its attenuation) to the unit.
    void sendLevel(int channel) { sendTrim(channel, sceneArgument(ctx_.live())); }

private:
    // The channel level moved from `previous` to the stored gain of `channel`: the partner, or
    // the subwoofer on the other side, follows.
    void followLevel(int channel, float previous);
    void sendTrim(int channel, std::uint8_t scene);
    // A one-byte write of one channel (mute, phase): scene, source 0, the channel as the range.
    using ChannelByteWrite = DspResult (UnitCommands::*)(std::uint8_t, std::uint8_t, std::uint8_t,
                                                         std::uint8_t,
                                                         std::span<const std::uint8_t>, Delivery);
    void sendChannelFlag(ChannelByteWrite write, int channel, bool on);
    void sendDelay(int channel);
    // The delay edit of `channel` in the current unit, from the delay in whole microseconds.
    void showDelay(int channel);
    void showDelay(int channel, int microseconds);
    DelayUnit delayUnit() const;
    std::string delayText(int microseconds) const;
    void showChannelLevel(int channel, int sliderValue);
    // "%ddB", or the text of "${off}" at the bottom of the range.
    std::string volumeText(int db, int minimumDb) const;
    bool isOffText(const std::string& text) const;

    EditContext& ctx_;
};

}  // namespace oberin
