#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "sim/sim_scene.h"

namespace oberin::sim {

// The unit's side of the value encodings: how it turns what it is written into what it reports,
// and how it reports the values it measures itself. The application never encodes these.

// An EQ band entry as written (Q in tenths) in the form the unit reports it (Q in hundredths).
SimEqBand reportedEqBand(std::span<const std::uint8_t, 6> written);
// An EQ band the unit computes itself (fresh unit, calibration), Q to the hundredth.
SimEqBand unitEqBand(std::uint16_t frequency, float q, float gainDb);

SimDelay unitDelay(float delayMs);

// Input noise: whole and tenths of (dB + 100).
std::array<std::uint8_t, 2> unitInputNoise(float db);
// Calibration distance: whole and hundredths.
std::array<std::uint8_t, 2> unitIrcDistance(float distance);
// Calibration spectrum point: frequency (2) and its hundredths, then the gain as a signed whole
// and signed hundredths.
std::array<std::uint8_t, 5> unitSpectrum(float frequency, float gainDb);

}  // namespace oberin::sim
