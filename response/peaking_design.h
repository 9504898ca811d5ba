#pragma once

#include "response/biquad.h"

namespace oberin {

// The gain a band is designed with is held within this many dB either way. No editor comes
// near it, but a file can carry any float, and from about 3000 dB on the squared magnitudes of
// the design leave the double range and the curve would turn to NaN. A cut this deep is below
// the -400 dB section floor already, so only absurd boosts are affected.
inline constexpr double kMaxPeakingGainDb = 400.0;

// A peaking EQ band at f0 Hz with the given gain (dB) and q, for sample rate fs. A cut is the
// mirror image in dB of the boost of the same size; 0 dB gives numerator = denominator.
Biquad DesignPeakingBiquad(double fs, double f0, double gainDb, double q);

}  // namespace oberin
