#pragma once

#include <optional>

#include "response/biquad.h"

namespace oberin {

// The unit's peaking band and the common "cookbook" peaking section are the same family of
// second-order sections: both are (1 + k·α·z-terms)/(1 + α/k·…) shapes around cos w0. They differ
// only in how Q sets the bandwidth term α: the unit derives it from the lower band edge and,
// for a cut, narrows it by the gain, so that cut and boost are mirror images in dB; the
// cookbook takes α = sin(w0)/(2Q) and splits the gain between numerator and denominator. For the
// same centre and gain the two curves are therefore identical when
//     cookbook Q = unit's bandwidth term / 10^(|gain| / 40),
// which is exact, and the inverse is found by solving the unit's band-edge relation for its Q.

// The cookbook Q whose curve equals the unit's band (f0 Hz, gainDb, q) at sample rate fs.
double cookbookQFromUnitQ(double fs, double f0, double gainDb, double unitQ);

// The unit's Q whose band equals the cookbook section (f0 Hz, gainDb, cookbookQ) at fs; the
// relation is monotonic in Q and is solved to 1e-12 relative. Values outside what a band can
// take (a bandwidth wider than the space below f0 allows) give the nearest Q the unit has, and
// the curve then differs: callers compare the curves and report the residual.
double unitQFromCookbookQ(double fs, double f0, double gainDb, double cookbookQ);

// A section of the peaking family (the unit's bands and the cookbook's peaking filters alike)
// read back from its coefficients: centre, gain and the cookbook Q. nullopt for a section of
// another shape (b1 differs from a1, or b0 + b2 from 1 + a2, beyond rounding).
struct PeakingParameters {
    double f0 = 1000;
    double gainDb = 0;
    double cookbookQ = 1;
};
std::optional<PeakingParameters> peakingOf(double fs, const Biquad& section);

}  // namespace oberin
