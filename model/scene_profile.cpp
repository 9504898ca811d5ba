#include "model/scene_profile.h"

#include "model/speaker_types.h"

namespace oberin {

RoutingTable defaultRouting() {
    // Two-channel sources alternate left and right; the four-channel ones (4, 5) give each
    // of the first four outputs its own input. The last two outputs take both of the first pair.
    constexpr ChannelInts kTwoChannel = {1, 2, 1, 2, 3, 3};
    constexpr ChannelInts kFourChannel = {1, 2, 4, 8, 3, 3};
    RoutingTable table{};
    for (int s = 0; s < kInputSources; ++s) {
        table[s] = (s == 4 || s == 5) ? kFourChannel : kTwoChannel;
    }
    return table;
}

void keepUnitIdentity(const SceneProfile& from, SceneProfile& to) {
    to.modelCode = from.modelCode;
    to.masterVersion = from.masterVersion;
    to.slaveVersion = from.slaveVersion;
    to.flashVersion = from.flashVersion;
    to.aux = from.aux;
}

void fillDefaultBands(std::span<EqBand> bands) {
    for (size_t i = 0; i < bands.size() && i < kIsoFrequencies.size(); ++i) {
        bands[i] = EqBand{0.0f, kDefaultQ, kIsoFrequencies[i], 1};
    }
}

void SceneProfile::reset() {
    modelCode = -1;
    masterVersion = -1;
    slaveVersion = -1;
    flashVersion.fill(0);
    currentSource = 0;
    mainVolume = kDefaultMainVolume;
    subVolume = 0;
    sceneNumber = 0;
    mainVolumeMute = 0;
    channelCount = kOutputChannels;
    outputs = kDefaultOutputs;
    for (int c = 0; c < kOutputChannels; ++c) {
        channels[c] = ChannelSettings{};
        channels[c].crossover = crossoverForSpeakerType(outputs[c]);
        fillDefaultBands(bands[c]);
    }
    for (auto& spare : spareBands) {
        fillDefaultBands(spare);
    }
    inputs = defaultRouting();
    for (auto& perSource : mixLevel) {
        for (auto& perInput : perSource) {
            perInput.fill(kDefaultMixLevel);
        }
    }
    for (auto& perSource : mixFlag) {
        for (auto& perInput : perSource) {
            perInput.fill(0);
        }
    }
    linkOutputs.fill(-1);
    showChEqualizer.fill(0);
    currChannel = 0;
    linkMode = 0;
    lockMode = 0;
    inputThreshold = kDefaultInputThreshold;
    aux.fill(0);
    aux[2] = 60;
    aux[3] = 60;
    hpResponse = {};
    lpResponse = {};
    curveFreq = {};
    curveDb = {};
}

}  // namespace oberin
