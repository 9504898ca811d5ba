#pragma once

#include <cstdint>

#include "device/dimensions.h"

namespace oberin {

// The legal values of one of the unit's settings: lowest to highest, in steps of `step` counted
// from `lowest` (0: any value in between).
struct ValueLimit {
    double lowest = 0;
    double highest = 0;
    double step = 0;

    constexpr bool holds(double value) const { return value >= lowest && value <= highest; }
};

// What a KX470 accepts, in the units the audio model keeps. The model's table of settings
// (model/value_limits.h), the profile files, the readback and the encoders of the commands all
// hold values to these, so they are stated once here, beside the unit's dimensions.
namespace unit_limit {
inline constexpr ValueLimit kFrequencyHz{20, 20000, 1};
inline constexpr ValueLimit kQ{0.5, 9.0, 0.1};
// The EQ encoding carries gain + 18 dB; the band sliders stop at +12 dB.
inline constexpr ValueLimit kEqGainDb{-18, 12, 0.1};
inline constexpr ValueLimit kDelayMs{0, 15, 0.001};
inline constexpr ValueLimit kChannelLevelDb{-60, 0, 0};
// Mute, phase and the other switches: 0 off, 1 on.
inline constexpr ValueLimit kSwitch{0, 1, 1};
// 1 Butterworth, 2 Linkwitz-Riley, 3 Bessel.
inline constexpr ValueLimit kFilterFamily{1, 3, 1};
// The filter order; 0 is off.
inline constexpr ValueLimit kFilterSlope{0, 8, 1};
inline constexpr ValueLimit kSpeakerType{0, 24, 1};
inline constexpr ValueLimit kOutputChannel{0, kOutputChannels - 1, 1};
// A link partner, or -1 for none.
inline constexpr ValueLimit kLinkPartner{-1, kOutputChannels - 1, 1};
// One bit per routing box of an output.
inline constexpr ValueLimit kRoutingMask{0, 63, 1};
inline constexpr ValueLimit kMainVolumeDb{-60, 6, 1};
// -61 is off.
inline constexpr ValueLimit kInputThresholdDb{-61, -40, 1};

// The values as the commands carry them, where they differ from the model's: the main volume
// is sent as 6 minus the volume, a channel level as its attenuation.
inline constexpr int kMainVolumeWireOffset = 6;
inline constexpr ValueLimit kMainVolumeWire{kMainVolumeWireOffset - kMainVolumeDb.highest,
                                            kMainVolumeWireOffset - kMainVolumeDb.lowest, 1};
inline constexpr ValueLimit kAttenuationDb{-kChannelLevelDb.highest, -kChannelLevelDb.lowest, 0};
}  // namespace unit_limit

// The main volume as its write carries it. Saturated rather than wrapped to the signed byte, so
// a volume outside its limit stays outside and the encoder holds it (a wrapped -250 dB would be
// sent as +6 dB).
constexpr std::int8_t mainVolumeOnWire(int db) {
    const int wire = unit_limit::kMainVolumeWireOffset - db;
    return static_cast<std::int8_t>(wire < -128 ? -128 : (wire > 127 ? 127 : wire));
}

// The value an encoder puts on the wire: `value` held within `limit` (a NaN is its lowest
// value). The callers hand over legal values; one outside is a fault upstream, so it is counted
// (valuesOutsideLimits) and logged before it is held, and never reaches the unit as it is.
double encodedWithin(const ValueLimit& limit, double value, const char* what);

// How many values reached an encoder outside their limits since the program started. The fuzz
// targets check that it never grows on the paths that must clamp first.
std::uint64_t valuesOutsideLimits();

}  // namespace oberin
