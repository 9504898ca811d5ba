#pragma once

#include "graph/biquad.h"

namespace oberin {

// A peaking EQ band at f0 Hz with the given gain (dB) and q, for sample rate fs. A cut is the
// mirror image in dB of the boost of the same size; 0 dB gives numerator = denominator.
Biquad DesignPeakingBiquad(double fs, double f0, double gainDb, double q);

}  // namespace oberin
