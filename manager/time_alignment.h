#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "model/scene_profile.h"

namespace oberin {

// How the user measured the distances from the listening position to the speakers.
enum class DistanceUnit { Centimetres, Inches };

// The speed of sound in air at `celsius`, in metres per second: 331.3 sqrt(1 + T / 273.15).
double speedOfSound(double celsius);

// What the user entered: a distance for some of the outputs (none: the output keeps its delay).
struct AlignmentInput {
    std::array<std::optional<double>, kOutputChannels> distance{};
    DistanceUnit unit = DistanceUnit::Centimetres;
    double celsius = 20.0;
};

struct DelayProposal {
    int channel = 0;
    double exactMs = 0;    // what the distance asks for
    float proposedMs = 0;  // on the unit's thousandths of a millisecond
    float currentMs = 0;
    bool refused = false;  // beyond the unit's delay
    std::string reason;    // why, with language keys
};

struct AlignmentPlan {
    std::vector<DelayProposal> rows;  // one per output with a distance, in output order
    // Why nothing can be proposed (a distance or temperature out of range), with language keys;
    // empty when the rows hold.
    std::string error;
};

// Delays that make every output with a distance arrive with the farthest one, which gets 0 ms:
// (farthest - distance) / the speed of sound, rounded to the unit's step. A proposal beyond the
// unit's longest delay is refused and named. Distances from 0 to 100 m (or the same in inches)
// and temperatures from -40 to 85 degrees are taken; others give the error.
AlignmentPlan proposeDelays(const SceneProfile& live, const AlignmentInput& input);

// The tune with the delays proposed and not refused applied.
void applyDelays(SceneProfile& tune, const AlignmentPlan& plan);

}  // namespace oberin
