#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "model/scene_profile.h"

namespace oberin {

// An output whose speaker would be fed frequencies it cannot take: a tweeter, midrange or
// midrange-tweeter with its high-pass off, or set below that type's own default corner.
struct UnprotectedOutput {
    int channel = 0;  // 0-based
    int32_t type = 0;
    std::optional<int32_t> highPass;  // Hz; nothing when the high-pass is off
    int32_t safeCorner = 0;           // Hz: the lowest corner the type is safe with

    friend bool operator==(const UnprotectedOutput&, const UnprotectedOutput&) = default;
};

// The lowest high-pass corner an output of `type` is safe with (its default crossover's
// corner); nothing for a type that takes low frequencies.
std::optional<int32_t> safeHighPass(int32_t type);

// Every output of `scene` that is not protected, in channel order.
std::vector<UnprotectedOutput> unprotectedOutputs(const SceneProfile& scene);

// "CH2 · ${front_right_tweeter}": how the window names an output.
std::string channelCaption(int channel, int32_t type);

// The warning that names each output: its channel, type, high-pass ("${none}" when off) and
// the lowest safe corner, one line each, after the heading; keyed text (language keys) for the
// caller's language.
std::string unprotectedWarning(std::span<const UnprotectedOutput> outputs);

}  // namespace oberin
