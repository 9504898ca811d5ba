#pragma once

#include <vector>

#include "model/scene_profile.h"
#include "response/biquad.h"

namespace oberin {

// One second-order (or first-order, b2 = a2 = 0) section of what a channel plays, as the unit
// runs it at 48000 Hz.
struct ChannelSection {
    enum class Part { HighPass, LowPass, Band };
    Part part = Part::Band;
    int band = -1;  // the band's index for Part::Band
    Biquad biquad;
};

// The sections of `channel`, in the unit's order: the high-pass filter's, then the low-pass
// filter's (each only when the filter plays), then every band that changes the sound (enabled,
// EQ not bypassed, gain not 0). Their product is the channel's curve exactly. A channel outside
// 0-5 has none.
std::vector<ChannelSection> channelSections(const SceneProfile& profile, int channel);

}  // namespace oberin
