#pragma once

#include "response/biquad.h"

namespace oberin {

// The second-order sections of the widely published "cookbook" equations, which PC equalizers
// and measurement programs write their filters in. The unit's own band design differs (see
// peaking_q.h); these give the curve another program meant.
enum class CookbookKind { Peaking, LowShelf, HighShelf, LowPass, HighPass, Notch, BandPass };

// The section at f0 Hz with gainDb (peaking and shelves only) and q, for sample rate fs,
// normalised so that a[0] = 1. A shelf's q is its Q (0.7071 gives the steepest slope without
// overshoot).
Biquad cookbookSection(CookbookKind kind, double fs, double f0, double gainDb, double q);

}  // namespace oberin
