#pragma once

#include <array>
#include <cstdint>

#include "device/dimensions.h"
#include "device/protocol.h"
#include "device/unit_limits.h"

namespace oberin {

// Dimensions and limits of the audio model beyond the unit's own (device/dimensions.h). The
// unit and the profile files share them, so they are fixed here once.
inline constexpr int kSpareBands = 11;
inline constexpr int kMixInputs = 8;
inline constexpr int kAuxSlots = 11;
inline constexpr int kFlashVersionBytes = 4;

inline constexpr int32_t kExpectedModelCode = kSupportedModel;
inline constexpr const char* kModelName = "KX470";

inline constexpr auto kMinFrequency = static_cast<int32_t>(unit_limit::kFrequencyHz.lowest);
inline constexpr auto kMaxFrequency = static_cast<int32_t>(unit_limit::kFrequencyHz.highest);

inline constexpr auto kMinQ = static_cast<float>(unit_limit::kQ.lowest);
inline constexpr auto kMaxQ = static_cast<float>(unit_limit::kQ.highest);
// Default Q, and the fixed Q of every band in graphic mode.
inline constexpr float kDefaultQ = 5.8f;

// The lowest band gain the unit's EQ encoding carries: it sends gain + 18 dB as an unsigned
// byte. The band sliders' range (from the skin) limits gains further.
inline constexpr auto kMinEqGainDb = static_cast<float>(unit_limit::kEqGainDb.lowest);

inline constexpr auto kMinDelayMs = static_cast<float>(unit_limit::kDelayMs.lowest);
inline constexpr auto kMaxDelayMs = static_cast<float>(unit_limit::kDelayMs.highest);
inline constexpr int kMaxDelayCm = 519;
inline constexpr int kMaxDelayInch = 204;

// Channel level slider, in tenths of a dB.
inline constexpr auto kChannelLevelMin = static_cast<int>(unit_limit::kChannelLevelDb.lowest * 10);
inline constexpr auto kChannelLevelMax = static_cast<int>(unit_limit::kChannelLevelDb.highest * 10);
inline constexpr int kChannelLevelStep = 10;

inline constexpr int32_t kDefaultInputThreshold = -40;
// The input noise threshold in dB: -61 is off, -40 the highest.
inline constexpr auto kInputThresholdOff =
    static_cast<int32_t>(unit_limit::kInputThresholdDb.lowest);
inline constexpr auto kInputThresholdMax =
    static_cast<int32_t>(unit_limit::kInputThresholdDb.highest);
inline constexpr int32_t kDefaultMainVolume = -5;
inline constexpr int32_t kDefaultMixLevel = 100;

// The 31 ISO third-octave centres (31 rather than 31.5: band frequencies are integers).
inline constexpr std::array<int32_t, kEqBands> kIsoFrequencies = {
    20,  25,   31,   40,   50,   63,   80,   100,  125,  160,  200,  250,   315,   400,   500,  630,
    800, 1000, 1250, 1600, 2000, 2500, 3150, 4000, 5000, 6300, 8000, 10000, 12500, 16000, 20000};

}  // namespace oberin
