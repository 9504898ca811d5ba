#pragma once

#include <array>
#include <span>
#include <string>
#include <vector>

#include "manager/equalizer_view.h"
#include "model/audio_constants.h"

namespace oberin {

// What the graph shows over each output's curve: a measurement of its speaker at the listening
// position, the response the output's filters then predict, and a target curve; each on the
// standard grid.
struct ChannelAcoustics {
    std::vector<double> measuredDb;        // empty: no measurement
    std::vector<double> measuredPhaseDeg;  // empty: the measurement has no phase
    std::string measurementName;           // the file it came from, for the user
    std::vector<double> targetDb;          // empty: no target
    std::string targetName;
};

class ChannelOverlays {
public:
    struct OnGrid {
        std::vector<double> db;
        std::vector<double> phaseDeg;  // empty: none
    };
    void setMeasurement(int channel, OnGrid measured, std::string name);
    void setTarget(int channel, std::vector<double> dbOnGrid, std::string name);
    void clear(int channel);
    const ChannelAcoustics& of(int channel) const;

    // The overlays of `channel` whose filters give `curveDb`. A measurement is in absolute
    // levels (SPL), the graph in relative ones: it is moved so that its mean over 100 Hz-10 kHz
    // sits at the target's mean there, or at 0 dB without a target; the prediction is the
    // moved measurement plus the curve.
    std::vector<GraphOverlay> overlaysFor(int channel, std::span<const double> curveDb) const;

private:
    std::array<ChannelAcoustics, kOutputChannels> channels_{};
};

}  // namespace oberin
