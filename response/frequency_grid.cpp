#include "response/frequency_grid.h"

#include <cmath>

namespace oberin {

void BuildFrequencyGrid(double sampleRate, std::span<double> out) {
    const size_t n = out.size();
    if (n == 0) {
        return;
    }
    // (fs/2)^x rather than 10^(x log10(fs/2)): the same points, but the next-to-last one is
    // exactly fs/2, which every response evaluation takes as its reference frequency.
    const double half = sampleRate / 2.0;
    for (size_t k = 0; k + 1 < n; ++k) {
        out[k] = std::pow(half, static_cast<double>(k + 1) / static_cast<double>(n - 1));
    }
    out[n - 1] = sampleRate;
}

}  // namespace oberin
