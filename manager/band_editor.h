#pragma once

#include <cstdint>
#include <utility>

#include "manager/edit_context.h"
#include "manager/manager_routes.h"
#include "model/scene_profile.h"

namespace oberin {

class GraphRefresh;
class UserPrompt;

// Editing of the current channel's EQ bands: values typed into the band boxes, the band
// sliders, the boxes' step arrows, the band enable boxes, band points dragged in the graph and
// the parametric/graphic mode. Each edit changes the model and the linked partner channel,
// keeps the channel's flat flag (the EQ bypass) in step, updates the controls and the graph,
// and is sent to the unit as queued writes.
class BandEditor {
public:
    BandEditor(EditContext& context, GraphRefresh& graph, UserPrompt& prompt);

    void addRoutes(ManagerRoutes& routes);

    // Shows the current channel's bands in their controls (bands beyond the channel's band
    // count disabled and empty) and the bypass button for them.
    void refresh();
    // Shows one band of the current channel (a band beyond its band count is left alone).
    void refreshBand(int band);
    // The current channel's EQ is bypassed with gains kept behind it that would play: its boxes
    // show the kept bands, dimmed, and take no edit until the EQ is restored. (A flat EQ is
    // bypassed as well; its boxes stay open.)
    bool bypassed() const;
    // The current channel's EQ plays some gain: not bypassed, and some enabled band not flat.
    bool eqSounds() const;
    // The bypass button's text: "${bypass_eq}" while the EQ is active, else "${restore_eq}".
    void showBypassButton(bool active);
    // Shows the mode on its button and in the graph; the frequency and Q boxes follow at the
    // next refresh.
    void showMode();
    bool parametric() const { return parametric_; }
    // Sends every band `channel` uses as the unit plays it (a disabled band with gain 0).
    void sendBands(int channel);

    // The band's three boxes were committed (return, focus lost, or left at an end).
    void SetChEqEdit(int band);
    // The band's slider moved: its value is the gain, the boxes hold the frequency and Q.
    void SetEqSliderValue(int band);
    // The step arrows of the band's boxes: the next frequency on the logarithmic scale, Q by
    // 0.05, gain by 0.1 dB.
    void SetEqFreqUp(int band, bool up);
    void SetEqQUp(int band, bool up);
    void SetEqGainUp(int band, bool up);
    // The band's enable box was clicked: switches the band off (its gain kept) or on again.
    void OnEqEnable(int band);
    // The graph changed band `band` (hovered into selection, dragged, Q changed).
    void EqualizerCallback(int band);
    // The mode button was clicked: after the user agrees, switches between parametric and
    // graphic mode and sets every band's Q of every channel back to the default.
    void SwitchEqMode();

private:
    struct Values {
        int32_t freq;
        float q;
        float gain;
    };

    std::span<EqBand, kEqBands> bandsOf(int channel) { return ctx_.live().bandsOf(channel); }
    int partner() const;
    bool inUse(int band);
    // Some enabled band of the current channel has a gain.
    bool anyBandPlays() const;
    // The band's slider range, within what the unit's encoding carries.
    std::pair<float, float> gainLimits(int band) const;
    std::uint8_t scene() const;

    void sendBand(int channel, int band, float gain);
    void setBypassFlag(int channel, std::uint8_t flag);
    bool releaseBypass(int channel);
    bool releaseBypass();
    static bool unchanged(const EqBand& stored, const Values& v);
    void store(int band, const Values& v);
    void updateFlatFlag(int band, float gain);
    void sendEdit(int band);
    // One band's controls; `editable` is false while the channel is bypassed with kept bands.
    void showBand(int band, bool editable);
    // The boxes of `band` whose text held no number show the band's value again and say the
    // text was not taken.
    void rejectText(int band, bool freq, bool q, bool gain);

    EditContext& ctx_;
    GraphRefresh& graph_;
    UserPrompt& prompt_;
    // A state of the controls, not of the profile; the window starts in graphic mode.
    bool parametric_ = false;
};

}  // namespace oberin
