#include "response/calibration_results.h"

#include <cmath>
#include <span>

#include "response/channel_response.h"

namespace oberin {

namespace {

// The band whose report completes a channel's correction.
constexpr int kLastFirstPartBand = 9;
// Before a measurement arrives the points spread linearly over the audio range.
constexpr int kSpreadLowHz = 20;
constexpr int kSpreadHighHz = 20000;

bool inChannels(int channel) {
    return channel >= 0 && channel < CalibrationResults::kChannels;
}

}  // namespace

CalibrationResults::CalibrationResults() {
    for (int c = 0; c < kChannels; ++c) {
        auto& bands = bands_[static_cast<size_t>(c)];
        for (size_t b = 0; b < bands.size(); ++b) {
            bands[b] = EqBand{0.0f, kDefaultQ, kIsoFrequencies[b], 1};
        }
        auto& points = measured_[static_cast<size_t>(c)];
        for (int k = 0; k < kMeasuredPoints; ++k) {
            points[static_cast<size_t>(k)].frequency =
                kSpreadLowHz + (kSpreadHighHz - kSpreadLowHz) * k / kMeasuredPoints;
        }
        computeCorrectionCurve(c);
        computeMeasuredCurve(c);
    }
}

bool CalibrationResults::storeBand(int channel, int band, int frequency, float q, float gain) {
    if (!inChannels(channel) || band < 0 || band >= kEqBands) {
        return false;
    }
    EqBand& b = bands_[static_cast<size_t>(channel)][static_cast<size_t>(band)];
    b.freq = frequency;
    b.q = q;
    b.gain = gain;
    if (band <= kLastFirstPartBand) {
        return false;
    }
    computeCorrectionCurve(channel);
    return true;
}

bool CalibrationResults::storePoint(int channel, int index, float frequency, float level) {
    if (!inChannels(channel) || index < 0 || index >= kMeasuredPoints) {
        return false;
    }
    MeasuredPoint& p = measured_[static_cast<size_t>(channel)][static_cast<size_t>(index)];
    p.level = level;
    p.frequency = static_cast<int>(frequency);
    if (index != kMeasuredPoints - 1) {
        return false;
    }
    computeMeasuredCurve(channel);
    return true;
}

void CalibrationResults::computeCorrectionCurve(int channel) {
    const auto offset = static_cast<size_t>(channel) * kResponsePoints;
    const auto grid = StandardFrequencyGrid();
    std::copy(grid.begin(), grid.end(), eqFreq_.begin() + static_cast<ptrdiff_t>(offset));
    ComputeBandsResponse(bands_[static_cast<size_t>(channel)],
                         std::span(eqDb_).subspan(offset).first<kResponsePoints>());
}

void CalibrationResults::computeMeasuredCurve(int channel) {
    const auto offset = static_cast<size_t>(channel) * kMeasuredPoints;
    const auto& points = measured_[static_cast<size_t>(channel)];
    for (size_t k = 0; k < points.size(); ++k) {
        spkFreq_[offset + k] = points[k].frequency;
        spkDb_[offset + k] = points[k].level;
    }
}

}  // namespace oberin
