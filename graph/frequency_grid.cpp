#include "graph/frequency_grid.h"

#include <cmath>

namespace oberin {

void BuildFrequencyGrid(double sampleRate, std::span<double> out) {
    const size_t n = out.size();
    if (n == 0) {
        return;
    }
    const double logHalf = std::log10(sampleRate / 2.0);
    for (size_t k = 0; k + 1 < n; ++k) {
        out[k] = std::pow(10.0, static_cast<double>(k + 1) * logHalf / static_cast<double>(n - 1));
    }
    out[n - 1] = sampleRate;
}

}  // namespace oberin
