#include "sim/sim_scene.h"

#include "device/value_encoding.h"
// A fresh unit's bands are the profile's flat bands (the ISO centres at the default Q): the model
// states them once for both.
#include "model/audio_constants.h"
#include "sim/sim_report_encoding.h"

namespace oberin::sim {
namespace {

constexpr int kFreshMainVolumeDb = -5;
constexpr int kFreshInputThreshold = -40;
constexpr int kFreshSourceIndex = 5;  // high-level analogue
constexpr std::uint8_t kFreshMixTrim = 100;

// The outputs of a fresh unit: speaker type and the crossover that type comes with.
struct FreshOutput {
    std::uint8_t speakerType;
    SimFilter highPass;
    SimFilter lowPass;
};
constexpr FreshOutput kFreshOutputs[kOutputChannels] = {
    {6, {3, 20, 0}, {3, 20000, 0}},   // front left, full range
    {12, {3, 20, 0}, {3, 20000, 0}},  // front right, full range
    {15, {3, 20, 0}, {3, 20000, 0}},  // rear left, full range
    {18, {3, 20, 0}, {3, 20000, 0}},  // rear right, full range
    {22, {1, 30, 4}, {1, 50, 2}},     // left subwoofer
    {23, {1, 30, 4}, {1, 50, 2}},     // right subwoofer
};

// Routing of a fresh unit per output: two-channel sources send left to the left speakers and
// right to the right ones; four-channel sources feed front and rear apart; both subwoofers take
// inputs 0 and 1.
constexpr std::uint16_t kTwoChannelRouting[kOutputChannels] = {1, 2, 1, 2, 3, 3};
constexpr std::uint16_t kFourChannelRouting[kOutputChannels] = {1, 2, 4, 8, 3, 3};
constexpr bool kFourChannelSource[kInputSources] = {false, false, false, false, true, true, false};

}  // namespace

SimEqBand flatEqBand(int band) {
    return unitEqBand(static_cast<std::uint16_t>(kIsoFrequencies[static_cast<std::size_t>(band)]),
                      kDefaultQ, 0.0f);
}

SimScene freshScene() {
    SimScene s;
    s.sourceCode = encodeSourceCode(kFreshSourceIndex);
    s.mainVolumeDb = kFreshMainVolumeDb;
    s.inputThreshold = kFreshInputThreshold;
    for (int ch = 0; ch < kOutputChannels; ++ch) {
        SimOutputChannel& out = s.outputs[static_cast<std::size_t>(ch)];
        const FreshOutput& fresh = kFreshOutputs[ch];
        out.speakerType = fresh.speakerType;
        out.highPass = fresh.highPass;
        out.lowPass = fresh.lowPass;
        for (int b = 0; b < kEqBands; ++b) {
            out.bands[static_cast<std::size_t>(b)] = flatEqBand(b);
        }
        out.delay = unitDelay(0.0f);
        for (int src = 0; src < kInputSources; ++src) {
            out.mixMask[static_cast<std::size_t>(src)] =
                kFourChannelSource[src] ? kFourChannelRouting[ch] : kTwoChannelRouting[ch];
        }
    }
    for (SimInputChannel& in : s.inputs) {
        for (int b = 0; b < kInputEqBands; ++b) {
            in.bands[static_cast<std::size_t>(b)] = flatEqBand(b);
        }
        for (auto& perSource : in.mixTrim) {
            perSource.fill(kFreshMixTrim);
        }
    }
    return s;
}

}  // namespace oberin::sim
