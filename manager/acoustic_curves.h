#pragma once

#include <cstdint>
#include <optional>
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

// Two outputs that cross over: their sum where their levels meet, as they are and with the
// second one inverted, so the user sees which polarity sums better.
struct PolarityHint {
    double hz = 0;
    int inverted = 0;  // the output the inverted sum turns round
    double asSetDb = 0;
    double invertedDb = 0;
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
    // With two outputs chosen that share a crossover region.
    std::optional<PolarityHint> polarity;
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

// Where two parts cross over, 20 Hz-20 kHz: the first point where the louder one changes while
// both play within 24 dB of the louder there; nothing when they never meet so.
std::optional<PolarityHint> polarityHint(const ComplexResponse& first,
                                         const ComplexResponse& second, int secondChannel);

// Rounded axis limits that hold `curves` between 20 Hz and 20 kHz.
ValueAxis axisFor(ResponseView view, std::span<const AcousticCurve> curves);

}  // namespace oberin
