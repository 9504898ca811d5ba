#pragma once

#include <cstddef>
#include <functional>

#include "manager/control_access.h"
#include "manager/equalizer_view.h"
#include "model/equalizer_data.h"

namespace oberin {

class DspDevice;

// What every editing concern of the equalizer manager works on. The manager owns the model and
// builds one context; the concerns (bands, crossovers, levels, graph refresh) keep a reference,
// so they share one current channel and one model without knowing each other.
//
// Everything here is used on the GUI thread only. Edits go to the unit as queued writes on live
// scene 0 and the current source; the device drops them while it is closed or sending is
// disabled, so an unconnected window edits the model and the controls alone.
struct EditContext {
    EqualizerData& data;
    DspDevice& device;
    ControlAccess& controls;
    EqualizerView& view;
    // The output channel the panel shows (0-5).
    int currentChannel = 0;
    // Recomputes the curves of all six channels and hands them to the view (UpdateEqualizer).
    std::function<void()> updateEqualizer;

    SceneProfile& live() { return data.live; }
    ChannelSettings& channel() {
        return data.live.channels[static_cast<std::size_t>(currentChannel)];
    }
};

}  // namespace oberin
