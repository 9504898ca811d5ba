#include "formats/log_interpolation.h"

#include <algorithm>
#include <cmath>

namespace oberin {

std::vector<double> interpolateLogFrequency(std::span<const double> frequencies,
                                            std::span<const double> values,
                                            std::span<const double> at) {
    std::vector<double> out;
    out.reserve(at.size());
    for (const double f : at) {
        // Also catches f <= 0 and NaN queries, which have no logarithm.
        if (frequencies.empty() || !(f > frequencies.front())) {
            out.push_back(values.empty() ? 0.0 : values.front());
            continue;
        }
        if (f >= frequencies.back()) {
            out.push_back(values.back());
            continue;
        }
        const auto upper = std::upper_bound(frequencies.begin(), frequencies.end(), f);
        const auto k = static_cast<std::size_t>(upper - frequencies.begin());
        const double t =
            std::log(f / frequencies[k - 1]) / std::log(frequencies[k] / frequencies[k - 1]);
        out.push_back(values[k - 1] + t * (values[k] - values[k - 1]));
    }
    return out;
}

}  // namespace oberin
