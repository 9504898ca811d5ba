#pragma once

#include "model/scene_profile.h"

namespace oberin {

// How loud a tune plays, as the A/B comparison matches two tunes: at each point of the
// standard grid from 20 Hz to 20 kHz (spaced evenly on a log scale), the power sum of the
// outputs that play (assigned a speaker and not muted), each its predicted curve (crossovers
// and EQ, flat where the EQ is bypassed) plus its level; the mean of that sum in dB. Phase is
// left out (outputs add as powers), and so is the main volume, which is what matching sets.
// A tune with no output that plays is -infinity.
double tuneLoudnessDb(const SceneProfile& tune);

// The main volume that makes `b` play as loud as `a` does at `a`'s main volume: `a`'s volume
// plus the loudness difference, rounded to the whole decibels the volume has and held within
// its limits.
int matchedMainVolume(const SceneProfile& a, const SceneProfile& b);

}  // namespace oberin
