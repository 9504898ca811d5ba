#include "response/tune_loudness.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include "device/unit_limits.h"
#include "response/channel_response.h"

namespace oberin {

double tuneLoudnessDb(const SceneProfile& tune) {
    // The curves are computed into a copy: the tune itself is left as it is.
    const auto work = std::make_unique<SceneProfile>(tune);
    std::array<double, kResponsePoints> power{};
    bool plays = false;
    for (int c = 0; c < kOutputChannels; ++c) {
        const ChannelSettings& ch = tune.channels[static_cast<std::size_t>(c)];
        if (tune.outputs[static_cast<std::size_t>(c)] == 0 || ch.mute != 0) {
            continue;
        }
        plays = true;
        ComputeChannelResponse(*work, c, ch.bypass == 1);
        const auto& db = work->curveDb[static_cast<std::size_t>(c)];
        for (std::size_t p = 0; p < power.size(); ++p) {
            power[p] += std::pow(10.0, (db[p] + ch.gain) / 10.0);
        }
    }
    if (!plays) {
        return -std::numeric_limits<double>::infinity();
    }
    const auto grid = StandardFrequencyGrid();
    double sum = 0;
    int points = 0;
    for (std::size_t p = 0; p < power.size(); ++p) {
        if (grid[p] >= 20.0 && grid[p] <= 20000.0) {
            sum += 10.0 * std::log10(power[p]);
            ++points;
        }
    }
    return sum / points;
}

int matchedMainVolume(const SceneProfile& a, const SceneProfile& b) {
    const double la = tuneLoudnessDb(a);
    const double lb = tuneLoudnessDb(b);
    if (!std::isfinite(la) || !std::isfinite(lb)) {
        return a.mainVolume;
    }
    const double wanted = std::round(a.mainVolume + (la - lb));
    return static_cast<int>(
        std::clamp(wanted, unit_limit::kMainVolumeDb.lowest, unit_limit::kMainVolumeDb.highest));
}

}  // namespace oberin
