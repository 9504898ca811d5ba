#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "manager/channel_overlays.h"
#include "model/scene_profile.h"
#include "response/complex_response.h"

namespace oberin {

// What the analysis graph plots against frequency.
enum class ResponseView { Magnitude, Phase, GroupDelay };

struct AcousticCurve {
    std::string label;  // language keys allowed
    std::uint32_t color = 0xFFFFFFFF;
    bool dashed = false;
    std::vector<double> values;  // on the standard grid, in the view's unit
};

struct ValueAxis {
    double min = 0;
    double max = 0;
    double step = 0;
    std::string unit;  // "dB", "°", "ms"
};

struct AcousticCurves {
    std::vector<AcousticCurve> curves;
    ValueAxis axis;
    // True when every chosen output has a measurement with phase, so that the curves are what
    // the listening position hears (each measurement times its output's chain); false: the
    // outputs' electrical responses.
    bool acoustic = false;
    // Why the sum is electrical although measurements are loaded; language keys allowed.
    std::string note;
};

// The curves of the chosen outputs in `view`: one output alone as it plays (with its
// measurement and the predicted response when it has one), several as dashed parts behind
// their complex sum.
AcousticCurves acousticCurves(const SceneProfile& live, const ChannelOverlays& overlays,
                              std::span<const int> outputs, ResponseView view);

// The measured response of `channel` as complex values on the standard grid (its level as
// measured, not moved), with the derivative taken from the level and the phase unwrapped along
// the grid; empty without a measurement with phase.
ComplexResponse measuredResponse(const ChannelAcoustics& acoustics);

// Rounded axis limits that hold `curves` between 20 Hz and 20 kHz.
ValueAxis axisFor(ResponseView view, std::span<const AcousticCurve> curves);

}  // namespace oberin
