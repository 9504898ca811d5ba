#pragma once

#include <cstdint>

#include "model/audio_constants.h"

namespace oberin {

// The unit's commands take their scene, output and band numbers as single bytes.
using U8 = std::uint8_t;

inline constexpr U8 kLastOutput = kOutputChannels - 1;

constexpr U8 u8(int v) {
    return static_cast<U8>(v);
}

}  // namespace oberin
