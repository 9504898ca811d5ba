#pragma once

#include <array>

#include "model/scene_profile.h"

namespace oberin {

// A channel's curve as its filters are described, evaluated literally: every section on its own
// with complex Horner polynomials, a sine, a cosine, a phase and a logarithm per point and a
// scratch array of its own, and the sections' dB values summed. The reference the production
// evaluation is checked against and measured against.
struct LiteralCurve {
    std::array<double, kResponsePoints> freq{};
    std::array<double, kResponsePoints> db{};
};
LiteralCurve literalChannelResponse(const SceneProfile& profile, int channel, bool eqBypassed);

}  // namespace oberin
