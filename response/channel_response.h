#pragma once

#include <span>

#include "model/scene_profile.h"

namespace oberin {

// The 512-point grid at 48000 Hz that every channel curve uses, built once.
std::span<const double, kResponsePoints> StandardFrequencyGrid();

// Computes a channel's curves into the profile: the high-pass and low-pass responses into
// `hpResponse` and `lpResponse`, the grid into `curveFreq[channel]` and the total of the two
// filters and the EQ bands (all flat when `eqBypassed`) into `curveDb[channel]`. A channel
// outside 0-5 is ignored.
void ComputeChannelResponse(SceneProfile& profile, int channel, bool eqBypassed);

// The summed response in dB of EQ bands alone on the standard grid, every band taken as
// enabled: the correction curves of a calibration, which carry no crossovers.
void ComputeBandsResponse(std::span<const EqBand> bands, std::span<double, kResponsePoints> db);

}  // namespace oberin
