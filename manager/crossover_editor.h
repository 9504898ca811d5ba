#pragma once

#include <cstdint>

#include "manager/edit_context.h"
#include "manager/manager_routes.h"

namespace oberin {

// The crossover controls and the graph's crossover handles: edits the current channel's
// high-pass and low-pass filters, mirrors each change to the link partner and sends
// Filter_Ctrl (filter 2 the high-pass, 1 the low-pass) queued. Typed and stepped corners keep
// the high-pass at or below the low-pass; dragged corners are only held within 20-20000 Hz.
class CrossoverEditor {
public:
    enum class Side : std::uint8_t { HighPass, LowPass };

    explicit CrossoverEditor(EditContext& ctx);

    // The rows for "hp_*" and "lp_*" and the graph's "equalizer_hp" / "equalizer_lp".
    void addRoutes(ManagerRoutes& routes);
    // Shows the current channel's crossover.
    void refresh() { SetFreqDivider(ctx_.currentChannel); }

    // Selects both types and slopes and writes both corners of `channel`.
    void SetFreqDivider(int channel);
    // The corner typed into `hp_freq` / `lp_freq` ("2k5" reads 2500).
    void setFreqFromText(Side side);
    // One logarithmic step of the corner; nothing at the end of the range.
    void SetHpFreqUp(bool up) { stepFreq(Side::HighPass, up); }
    void SetLpFreqUp(bool up) { stepFreq(Side::LowPass, up); }
    void stepFreq(Side side, bool up);
    // The slope / type chosen in `hp_slop`, `hp_type` (or the low-pass combos). Slope 0 bypasses
    // the filter; choosing what is stored sends nothing.
    void setSlope(Side side);
    void setType(Side side);
    // A crossover handle dragged in the graph: kind 1 the high-pass, 2 the low-pass.
    void EqualizerCallback(int kind);
    // Sends both stored filters of `channel`: the high-pass, then the low-pass.
    void sendFilters(int channel) {
        sendFilter(Side::HighPass, channel);
        sendFilter(Side::LowPass, channel);
    }

private:
    // Stores the slope or type chosen in `combo` in the channel and its partner and sends both.
    void applyChoice(Side side, const char* combo, const char* what,
                     int32_t FilterSettings::*stored, void (FilterSettings::*set)(int32_t));
    void storeFreq(Side side, int channel, int32_t hz);
    void sendFilter(Side side, int channel);
    void showFreq(Side side, int32_t hz);
    void changed();

    EditContext& ctx_;
};

}  // namespace oberin
