#pragma once

#include <span>
#include <vector>

#include "response/biquad.h"

namespace oberin {

// One of the unit's peaking bands.
struct PeakingBand {
    double freq = 1000;
    double gainDb = 0;
    double q = 1;
};

// The band on the unit's steps and within its limits: whole hertz, Q and gain in tenths.
PeakingBand onUnitSteps(const PeakingBand& band);

// The frequencies over which a fit is judged: 20 Hz to 20 kHz, evenly on a log scale.
std::span<const double> fitFrequencies();

// The curve in dB of the sections at each fit frequency (48000 Hz).
std::vector<double> sectionsCurveDb(std::span<const Biquad> sections);
// The curve in dB of unit bands at each fit frequency.
std::vector<double> bandsCurveDb(std::span<const PeakingBand> bands);
// The largest difference in dB between two curves over the fit frequencies.
double worstDifferenceDb(std::span<const double> a, std::span<const double> b);

struct BandFit {
    std::vector<PeakingBand> bands;  // on the unit's steps
    double worstDb = 0;              // largest difference from the target curve
};

// Fits up to `maxBands` unit bands (on their steps) to a target curve over the fit frequencies,
// adding a band only while it lowers the largest difference: a shelf or a notch, or sections of
// another design, become the unit's bands as closely as they can.
BandFit fitPeakingBands(std::span<const double> targetDb, int maxBands);

}  // namespace oberin
