#pragma once

#include <span>

namespace oberin {

inline constexpr double kResponseSampleRate = 48000.0;

// Logarithmic grid: point k = (fs/2)^((k+1)/(n-1)) for k = 0 .. n-2, so the next-to-last point
// is fs/2; the last point is fs itself.
void BuildFrequencyGrid(double sampleRate, std::span<double> out);

}  // namespace oberin
