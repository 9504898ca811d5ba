#pragma once

#include <complex>
#include <span>
#include <vector>

#include "model/scene_profile.h"

namespace oberin {

using Complex = std::complex<double>;

// What of an output's chain a response takes in besides its crossover filters and bands.
struct ChainParts {
    bool level = true;     // the output's level
    bool polarity = true;  // a reversed output as -1
    bool delay = true;     // the delay, as a phase turning with frequency
};

// A response at each point of the standard grid, with its derivative over the angular frequency
// (radians per sample at 48000 Hz), from which the group delay follows exactly; both add up
// when outputs sum in the air.
struct ComplexResponse {
    std::vector<Complex> h;
    std::vector<Complex> dh;

    ComplexResponse& operator+=(const ComplexResponse& other);
    std::size_t size() const { return h.size(); }
    // Floored at -400 dB like the curves.
    double db(std::size_t point) const;
    // Wrapped to -180 < phase <= 180; 0 where nothing plays.
    double phaseDeg(std::size_t point) const;
    // -d(phase)/d(angular frequency), in ms; 0 where nothing plays.
    double groupDelayMs(std::size_t point) const;
};

// An output as the unit plays it: the sections its curve is made of (so the magnitude, without
// the level, is the curve), then its level, polarity and delay as `parts` asks. A muted output
// plays nothing: zero everywhere. An output outside 0-5 likewise.
ComplexResponse channelChainResponse(const SceneProfile& profile, int channel,
                                     ChainParts parts = {});

// The sum of outputs heard together.
ComplexResponse summedResponse(const SceneProfile& profile, std::span<const int> channels,
                               ChainParts parts = {});

}  // namespace oberin
