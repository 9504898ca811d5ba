#pragma once

#include <span>
#include <vector>

namespace oberin {

// `values` (one per frequency of `frequencies`, which rise strictly and are above 0) at each of
// `at`: linear in log frequency between points, the end values held beyond the first and last.
std::vector<double> interpolateLogFrequency(std::span<const double> frequencies,
                                            std::span<const double> values,
                                            std::span<const double> at);

}  // namespace oberin
