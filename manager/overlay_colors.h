#pragma once

#include <cstdint>

namespace oberin {

// ARGB colours of a measurement and of what it becomes through the output's chain, the same in
// the main graph and in the Phase and sum window, so a curve keeps its colour between them.
inline constexpr std::uint32_t kMeasuredColor = 0xFF7FB2F0;
inline constexpr std::uint32_t kPredictedColor = 0xFF4ADE80;

}  // namespace oberin
