#include "transfer/scene_transfer.h"
#include "device/unit_commands.h"

#include <cstdint>
#include <string>

#include "common/debug_log.h"

namespace oberin {
namespace {

using U8 = std::uint8_t;

// ReadScene's second byte: the live scene, so the stored one replaces what plays.
constexpr U8 kLiveScene = 0;
// SaveScene's second byte: stored with the unit's normal write-back, not at once.
constexpr U8 kSaveWhenIdle = 0;

bool validScene(int scene) {
    return scene >= 1 && scene <= kStoredScenes;
}

}  // namespace

ReadbackResult loadStoredScene(DspDevice& device, int scene) {
    const DspResult loaded = UnitCommands(device).ReadScene(static_cast<U8>(scene), kLiveScene);
    if (loaded == DspResult::NotOpen) {
        return ReadbackResult::Lost;
    }
    // Unless the unit took it, the scene that plays is not the one asked for.
    if (!succeeded(loaded)) {
        return ReadbackResult::Unanswered;
    }
    return readUnitStatus(device);
}

DspResult saveStoredScene(DspDevice& device, int scene, const SceneName& name) {
    if (!validScene(scene)) {
        return DspResult::Refused;
    }
    const U8 n = static_cast<U8>(scene);
    const DspResult named =
        UnitCommands(device).SetSceneName(n, name, static_cast<U8>(name.size()));
    if (!succeeded(named)) {
        OLOG("SetSceneName(%d): %s\n", scene, std::string(describe(named)).c_str());
        return named;
    }
    return UnitCommands(device).SaveScene(n, kSaveWhenIdle);
}

DspResult deleteStoredScene(DspDevice& device, int scene) {
    if (!validScene(scene)) {
        return DspResult::Refused;
    }
    return UnitCommands(device).DeleteScene(static_cast<U8>(scene));
}

}  // namespace oberin
