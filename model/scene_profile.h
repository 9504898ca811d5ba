#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "model/audio_constants.h"
#include "model/crossover_settings.h"

namespace oberin {

struct EqBand {
    float gain = 0.0f;  // dB
    float q = kDefaultQ;
    int32_t freq = kMinFrequency;  // Hz
    // A disabled band keeps its gain but is sent to the unit with gain 0.
    uint8_t enable = 1;

    friend bool operator==(const EqBand&, const EqBand&) = default;
};

// The gain the unit is sent for a band: a disabled band plays flat.
inline float playedGain(const EqBand& band) {
    return band.enable == 1 ? band.gain : 0.0f;
}

// One output channel. Its bands live in the owning SceneProfile (`SceneProfile::bandsOf`), so
// a profile stays a plain value that can be copied as a whole.
struct ChannelSettings {
    int32_t eqSize = kEqBands;
    float gain = 0.0f;  // dB, -60-0; the unit is sent the attenuation
    int32_t mute = 0;
    float delay = 0.0f;  // ms, 0-15
    int32_t phase = 0;   // 1 reversed
    // EQ bypassed: the unit ignores the bands, which keep their gains.
    uint8_t bypass = 1;
    CrossoverSettings crossover;

    friend bool operator==(const ChannelSettings&, const ChannelSettings&) = default;
};

using BandArray = std::array<EqBand, kEqBands>;
using ResponseCurve = std::array<double, kResponsePoints>;
using RoutingTable = std::array<std::array<int32_t, kOutputChannels>, kInputSources>;
using MixTable =
    std::array<std::array<std::array<int32_t, kOutputChannels>, kMixInputs>, kInputSources>;
using ChannelInts = std::array<int32_t, kOutputChannels>;

// Speaker types of a fresh profile: front left/right, rear left/right full range, then the
// left and right subwoofers.
inline constexpr ChannelInts kDefaultOutputs = {6, 12, 15, 18, 22, 23};

// Everything the unit holds for one scene. The live scene and the ten stored scenes share this
// layout. Large (tens of kilobytes, mostly curve storage): keep instances on the heap.
struct SceneProfile {
    // Identity of the connected unit; only the live profile uses it. modelCode -1 means no
    // unit is identified.
    int32_t modelCode = -1;
    int32_t masterVersion = -1;
    int32_t slaveVersion = -1;
    std::array<int32_t, kFlashVersionBytes> flashVersion{};

    int32_t currentSource = 0;
    int32_t mainVolume = kDefaultMainVolume;
    int32_t subVolume = 0;
    int32_t sceneNumber = 0;  // low byte is the scene argument of the write commands
    int32_t mainVolumeMute = 0;
    int32_t channelCount = kOutputChannels;
    std::array<ChannelSettings, kOutputChannels> channels{};
    RoutingTable inputs{};  // per source and output: bit mask of routed inputs
    MixTable mixLevel{};
    MixTable mixFlag{};
    ChannelInts outputs = kDefaultOutputs;
    ChannelInts linkOutputs{};  // partner channel or -1; symmetric
    ChannelInts showChEqualizer{};
    int32_t currChannel = 0;
    int32_t linkMode = 0;
    int32_t lockMode = 0;
    int32_t inputThreshold = kDefaultInputThreshold;
    // Slot 0: power-off delay in ms; slots 1-10: the last KTV effect values.
    std::array<int32_t, kAuxSlots> aux{};

    // Response curves (computed by the graph code).
    ResponseCurve hpResponse{};
    ResponseCurve lpResponse{};
    std::array<ResponseCurve, kOutputChannels> curveFreq{};
    std::array<ResponseCurve, kOutputChannels> curveDb{};

    std::array<BandArray, kOutputChannels> bands{};
    // Unused by any channel; kept so the record has the unit's layout.
    std::array<std::array<EqBand, kSpareBands>, 2> spareBands{};

    SceneProfile() { reset(); }

    // Every field back to its default, each channel rebuilt from its default speaker type.
    void reset();

    std::span<EqBand, kEqBands> bandsOf(int channel) { return bands[channel]; }
    std::span<const EqBand, kEqBands> bandsOf(int channel) const { return bands[channel]; }
    int32_t bandCount(int channel) const { return channels[channel].eqSize; }

    friend bool operator==(const SceneProfile&, const SceneProfile&) = default;
};

// The routing masks of a fresh profile.
RoutingTable defaultRouting();

// A profile read from a file keeps the identity of the unit `from` came from (model, versions,
// the auxiliary input): identity is no file's business.
void keepUnitIdentity(const SceneProfile& from, SceneProfile& to);

// Bands at the ISO frequencies, gain 0, default Q, enabled.
void fillDefaultBands(std::span<EqBand> bands);

}  // namespace oberin
