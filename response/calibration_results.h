#pragma once

#include <array>
#include <cstdint>

#include "model/audio_constants.h"
#include "model/scene_profile.h"
#include "response/calibration_plot_geometry.h"

namespace oberin {

// What a calibration run brought back, per output channel: the correction EQ the unit proposes
// (31 bands) and the response it measured (121 points), with the curves the calibration graph
// draws from them. Before any report: flat bands on the ISO frequencies and a flat measurement
// on a linear frequency spread.
class CalibrationResults {
public:
    static constexpr int kChannels = kOutputChannels;

    struct MeasuredPoint {
        float level = 0.0f;  // dB
        float unused = 0.0f;
        int frequency = 0;  // Hz
        std::uint8_t flag = 0;
    };

    CalibrationResults();

    // A correction band as the unit reports it. True when it completes the channel's bands
    // (the unit sends them in two parts, the second ending above band 9): the channel's
    // correction curve is then recomputed. Reports outside the channels and bands are ignored.
    bool storeBand(int channel, int band, int frequency, float q, float gain);
    // A measured point, its frequency in whole Hz. True for the last point (120): the channel's
    // measured curve is then rebuilt.
    bool storePoint(int channel, int index, float frequency, float level);

    const EqBand& band(int channel, int band) const {
        return bands_[static_cast<size_t>(channel)][static_cast<size_t>(band)];
    }
    const MeasuredPoint& point(int channel, int index) const {
        return measured_[static_cast<size_t>(channel)][static_cast<size_t>(index)];
    }

    // The curves of all channels, channel c at offset c x 512 (correction) or c x 121
    // (measured), as the calibration graph takes them.
    const std::array<double, kChannels * kResponsePoints>& correctionFreq() const {
        return eqFreq_;
    }
    const std::array<double, kChannels * kResponsePoints>& correctionDb() const { return eqDb_; }
    const std::array<double, kChannels * kMeasuredPoints>& measuredFreq() const { return spkFreq_; }
    const std::array<double, kChannels * kMeasuredPoints>& measuredDb() const { return spkDb_; }

private:
    void computeCorrectionCurve(int channel);
    void computeMeasuredCurve(int channel);

    std::array<std::array<EqBand, kEqBands>, kChannels> bands_{};
    std::array<std::array<MeasuredPoint, kMeasuredPoints>, kChannels> measured_{};
    std::array<double, kChannels * kResponsePoints> eqFreq_{};
    std::array<double, kChannels * kResponsePoints> eqDb_{};
    std::array<double, kChannels * kMeasuredPoints> spkFreq_{};
    std::array<double, kChannels * kMeasuredPoints> spkDb_{};
};

}  // namespace oberin
