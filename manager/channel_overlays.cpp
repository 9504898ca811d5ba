#include "manager/channel_overlays.h"

#include <utility>

#include "manager/overlay_colors.h"
#include "response/channel_response.h"

namespace oberin {
namespace {

constexpr std::uint32_t kTargetColor = 0xFFF5B041;
constexpr double kLevelFromHz = 100.0;
constexpr double kLevelToHz = 10000.0;

bool valid(int channel) {
    return channel >= 0 && channel < kOutputChannels;
}

// The mean of `db` over the grid points between 100 Hz and 10 kHz.
double meanLevel(std::span<const double> db) {
    const auto grid = StandardFrequencyGrid();
    double sum = 0;
    int count = 0;
    for (std::size_t i = 0; i < grid.size() && i < db.size(); ++i) {
        if (grid[i] >= kLevelFromHz && grid[i] <= kLevelToHz) {
            sum += db[i];
            ++count;
        }
    }
    return count > 0 ? sum / count : 0.0;
}

}  // namespace

void ChannelOverlays::setMeasurement(int channel, OnGrid measured, std::string name) {
    if (valid(channel)) {
        channels_[static_cast<std::size_t>(channel)].measuredDb = std::move(measured.db);
        channels_[static_cast<std::size_t>(channel)].measuredPhaseDeg =
            std::move(measured.phaseDeg);
        channels_[static_cast<std::size_t>(channel)].measurementName = std::move(name);
    }
}

void ChannelOverlays::setTarget(int channel, std::vector<double> dbOnGrid, std::string name) {
    if (valid(channel)) {
        channels_[static_cast<std::size_t>(channel)].targetDb = std::move(dbOnGrid);
        channels_[static_cast<std::size_t>(channel)].targetName = std::move(name);
    }
}

void ChannelOverlays::clear(int channel) {
    if (valid(channel)) {
        channels_[static_cast<std::size_t>(channel)] = {};
    }
}

const ChannelAcoustics& ChannelOverlays::of(int channel) const {
    static const ChannelAcoustics kNone;
    return valid(channel) ? channels_[static_cast<std::size_t>(channel)] : kNone;
}

std::vector<GraphOverlay> ChannelOverlays::overlaysFor(int channel,
                                                       std::span<const double> curveDb) const {
    std::vector<GraphOverlay> out;
    const ChannelAcoustics& a = of(channel);
    if (!a.measuredDb.empty()) {
        const double shift =
            (a.targetDb.empty() ? 0.0 : meanLevel(a.targetDb)) - meanLevel(a.measuredDb);
        GraphOverlay measured{"${overlay_measured}", kMeasuredColor, false, a.measuredDb};
        GraphOverlay predicted{"${overlay_predicted}", kPredictedColor, false, a.measuredDb};
        for (std::size_t i = 0; i < measured.db.size(); ++i) {
            measured.db[i] += shift;
            predicted.db[i] += shift + (i < curveDb.size() ? curveDb[i] : 0.0);
        }
        out.push_back(std::move(measured));
        out.push_back(std::move(predicted));
    }
    if (!a.targetDb.empty()) {
        out.push_back({"${overlay_target}", kTargetColor, true, a.targetDb});
    }
    return out;
}

}  // namespace oberin
