#pragma once

#include <array>
#include <cstdint>

#include "model/audio_constants.h"
#include "model/scene_profile.h"

namespace oberin {

// A scene name: eight UTF-16LE code units, unused units zero.
using SceneName = std::array<uint8_t, kSceneNameBytes>;

// The records the equalizer manager owns, built in this order: the live profile (scene 0),
// the stored scenes (index = scene number - 1), then the zeroed scene names. About 0.7 MB:
// allocate it on the heap.
struct EqualizerData {
    SceneProfile live;
    std::array<SceneProfile, kStoredScenes> storedScenes;
    std::array<SceneName, kStoredScenes> sceneNames{};
};

}  // namespace oberin
