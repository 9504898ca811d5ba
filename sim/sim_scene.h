#pragma once

#include <array>
#include <cstdint>

#include "device/dimensions.h"

namespace oberin::sim {

// The scenes the unit keeps: the live one and the stored ones.
inline constexpr int kSimSceneSlots = kStoredScenes + 1;  // 0 is the live scene
inline constexpr int kSimLinkBytes = kOutputChannels / 2;

// Values are kept in the form the unit reports them, so a read answers with them unchanged.

// One EQ band as reported: frequency (2), Q whole and hundredths, gain + 18 whole and tenths.
using SimEqBand = std::array<std::uint8_t, 6>;
// A delay as reported: whole milliseconds, thousandths (2).
using SimDelay = std::array<std::uint8_t, 3>;

struct SimFilter {
    std::uint8_t type = 1;
    std::uint16_t frequency = 20;
    std::uint8_t slope = 0;  // 0: bypassed

    bool operator==(const SimFilter&) const = default;
};

struct SimOutputChannel {
    std::uint8_t speakerType = 0;
    SimFilter highPass;
    SimFilter lowPass{1, 20000, 0};
    std::uint8_t eqBypass = 1;
    std::array<SimEqBand, kEqBands> bands{};
    SimDelay delay{};
    std::int8_t gainDb = 0;  // the channel level; the unit is written the attenuation
    std::uint8_t mute = 0;
    std::uint8_t phase = 0;
    std::array<std::uint16_t, kInputSources> mixMask{};  // per source: bit i = input channel i

    bool operator==(const SimOutputChannel&) const = default;
};

struct SimInputChannel {
    std::uint8_t trim = 0;
    std::uint8_t mute = 0;
    std::uint8_t phase = 0;
    std::array<SimEqBand, kInputEqBands> bands{};
    // Per source, the level at which this input feeds each output.
    std::array<std::array<std::uint8_t, kOutputChannels>, kInputSources> mixTrim{};

    bool operator==(const SimInputChannel&) const = default;
};

// Channel linking: a state and one byte per pair, partner channels in the two nibbles (a byte
// whose nibbles are equal pairs nothing).
struct SimLink {
    std::uint8_t state = 0;
    std::array<std::uint8_t, kSimLinkBytes> pairs{};

    bool operator==(const SimLink&) const = default;
};

// One scene: the live setting (0) or a stored one (1-10).
struct SimScene {
    std::uint8_t sourceCode = 0;
    std::int8_t mainVolumeDb = 0;  // written as 6 minus the volume in dB
    std::int8_t subwooferVolume = 0;
    std::uint8_t mainMute = 0;
    std::int8_t inputThreshold = 0;
    std::uint8_t lock = 0;
    std::uint8_t allBypass = 0;
    SimLink link;
    SimLink trimLink;
    SimLink delayLink;
    std::array<SimOutputChannel, kOutputChannels> outputs{};
    std::array<SimInputChannel, kInputChannels> inputs{};

    bool operator==(const SimScene&) const = default;
};

// The flat EQ band i of a fresh unit: ISO frequency, Q 5.8, gain 0.
SimEqBand flatEqBand(int band);

// The setting of a fresh unit: high-level input, -5 dB, front and rear full-range speakers
// and two subwoofers with their crossovers, flat and bypassed EQs, the default routing.
SimScene freshScene();

}  // namespace oberin::sim
