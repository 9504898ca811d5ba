#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

namespace oberin::test {

// The value below which the fraction `q` of the measurements fall (sorts `values`).
inline double percentile(std::vector<double>& values, double q) {
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1,
                           static_cast<std::size_t>(q * static_cast<double>(values.size())))];
}

}  // namespace oberin::test
