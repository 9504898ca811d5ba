#include "model/unit_steps.h"

#include <algorithm>
#include <cmath>

#include "model/audio_constants.h"
#include "model/equalizer_data.h"
#include "model/value_rules.h"

namespace oberin {
namespace {

// The nearest whole number of tenths; counted in double, so a float's error cannot tip it.
double tenths(float value) {
    return std::round(static_cast<double>(value) * 10.0);
}

}  // namespace

float qOnUnitStep(float q) {
    return static_cast<float>(tenths(limitQ(q)) / 10.0);
}

float gainOnUnitStep(float db) {
    return static_cast<float>(tenths(db) / 10.0);
}

float delayOnUnitStep(double ms) {
    const double held = std::clamp(ms, double{kMinDelayMs}, double{kMaxDelayMs});
    return static_cast<float>(std::round(held * kDelayStepsPerMs) / kDelayStepsPerMs);
}

int delayMicroseconds(float ms) {
    return static_cast<int>(std::lround(static_cast<double>(ms) * kDelayStepsPerMs));
}

void placeOnUnitSteps(SceneProfile& profile) {
    for (auto& bands : profile.bands) {
        for (EqBand& b : bands) {
            b.q = qOnUnitStep(b.q);
            b.gain = gainOnUnitStep(b.gain);
        }
    }
    for (ChannelSettings& c : profile.channels) {
        c.delay = delayOnUnitStep(c.delay);
    }
}

void placeOnUnitSteps(EqualizerData& data) {
    placeOnUnitSteps(data.live);
    for (SceneProfile& scene : data.storedScenes) {
        placeOnUnitSteps(scene);
    }
}

}  // namespace oberin
