#pragma once

#include <optional>

#include "response/biquad.h"

namespace oberin {

// A high- or low-pass section in the terms other programs write them in: its corner and, for
// a second-order section, its Q. Every second-order section of the unit's crossovers is the
// cookbook's high- or low-pass at its own corner and Q; a first-order section has no Q.
struct PassSection {
    bool highPass = true;
    bool firstOrder = false;
    double cornerHz = 1000;
    double q = 0.7071067811865476;  // meaningless for a first-order section
};

// The section's corner and Q read back from its denominator (48000 Hz): nullopt for a section
// that is neither a second-order pair of poles nor a single real pole inside the unit circle.
std::optional<PassSection> passSectionOf(const Biquad& section, bool highPass);

}  // namespace oberin
