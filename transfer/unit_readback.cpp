// The order in which the unit's state is read back: the live scene after connecting, and one
// stored scene at a time for a whole-unit backup.
#include "transfer/unit_readback.h"
#include "device/unit_commands.h"

#include <algorithm>
#include <chrono>

#include "common/debug_log.h"
#include "model/audio_constants.h"
#include "model/input_sources.h"
#include "transfer/unit_bytes.h"

namespace oberin {
namespace {

constexpr int kBandsPerRequest = 8;
// The unit needs this long to load a stored scene before its values can be read.
constexpr auto kSceneLoadWait = std::chrono::milliseconds(1000);
// The names read after each stored scene; the live readback that ends a backup reads all ten.
constexpr int kNamesAfterStoredScene = 7;

// The items both readbacks share, for scene 0 (live) or a stored scene, from the filters to
// the routing masks.
void readSceneItems(RequestPlan& req, U8 scene) {
    req([=](UnitCommands d) { return d.Get_Filter(scene, 0, 0, 3); });
    req([=](UnitCommands d) { return d.Get_Filter(scene, 0, 4, 7); });
    req([=](UnitCommands d) { return d.Get_PEQ_Bypass(scene, 0, 0, kLastOutput); });
    for (int ch = 0; ch < kOutputChannels; ++ch) {
        for (int first = 0; first < kEqBands; first += kBandsPerRequest) {
            const int last = std::min(first + kBandsPerRequest, kEqBands) - 1;
            req([=](UnitCommands d) { return d.Get_EQ(scene, 0, u8(ch), u8(first), u8(last)); });
        }
    }
    req([=](UnitCommands d) { return d.Get_Delay(scene, 0, 0, kLastOutput); });
    req([=](UnitCommands d) { return d.Get_Trim(scene, 0, 0, kLastOutput); });
    req([=](UnitCommands d) { return d.Get_Mute_Ch(scene, 0, 0, kLastOutput); });
    req([=](UnitCommands d) { return d.Get_Phase(scene, 0, 0, kLastOutput); });
    for (int source = 0; source < kInputSources; ++source) {
        req([=](UnitCommands d) { return d.Get_Mix_Ch(scene, u8(source), 0, kLastOutput); });
    }
}

void readSceneNames(RequestPlan& req, int lastScene) {
    for (int n = 1; n <= lastScene; ++n) {
        req([=](UnitCommands d) { return d.Get_Scene_Name(u8(n)); });
    }
}

// What the connect readback asks once the handshake found the supported model.
RequestPlan liveScenePlan() {
    RequestPlan req;
    req([](UnitCommands d) { return d.Get_Source(); });
    req([](UnitCommands d) { return d.Get_Main_Volume(); });
    req([](UnitCommands d) { return d.Get_Subwoofer_Volume(); });
    req([](UnitCommands d) { return d.Get_Mute(); });
    req([](UnitCommands d) { return d.Get_CH_Type(0, 0, 0, kLastOutput); });
    req([](UnitCommands d) { return d.Get_CH_Link(0); });
    req([](UnitCommands d) { return d.Get_CH_Lock(0); });
    readSceneItems(req, 0);
    req([](UnitCommands d) { return d.Get_Input_Threshold(0, 0, Delivery::Synchronous); });
    readSceneNames(req, kStoredScenes);
    return req;
}

// What a stored scene's readback asks once the unit has loaded the scene.
RequestPlan storedScenePlan(U8 n) {
    RequestPlan req;
    // The unit answers a seventh channel here; its record names no output and is dropped.
    req([=](UnitCommands d) { return d.Get_CH_Type(n, 0, 0, kOutputChannels); });
    req([=](UnitCommands d) { return d.Get_CH_Link(n); });
    req([=](UnitCommands d) { return d.Get_CH_Lock(n); });
    readSceneItems(req, n);
    for (int source = 0; source < kInputSources; ++source) {
        for (int input = 0; input < sourceTrimCount(source); ++input) {
            req([=](UnitCommands d) {
                return d.Get_Input_Mix_CH_Trim(n, u8(source), u8(input), 0, kLastOutput);
            });
        }
    }
    readSceneNames(req, kNamesAfterStoredScene);
    return req;
}

ReadbackResult endOf(const Requests& req) {
    if (!req.ended()) {
        return ReadbackResult::Read;
    }
    return req.result() == DspResult::NotOpen || req.cancelled() ? ReadbackResult::Lost
                                                                 : ReadbackResult::Unanswered;
}

}  // namespace

ReadbackResult shakeHands(Requests& req) {
    req([](UnitCommands d) { return d.link().PC_Connect(1); });
    if (req.ended()) {
        return ReadbackResult::Lost;
    }
    const DspResult shake = req.send([](UnitCommands d) { return d.link().Hand_Connect(); });
    if (shake == DspResult::NotOpen) {
        return ReadbackResult::Lost;
    }
    const DspDevice& device = req.device();
    if (shake != DspResult::Ok || !device.handshakeAccepted()) {
        return ReadbackResult::HandshakeFailed;
    }
    return device.model() == kSupportedModel ? ReadbackResult::Read : ReadbackResult::OtherModel;
}

ReadbackResult readUnitStatus(Requests& req) {
    OLOG("PC_UI_Status_Init\n");
    if (const ReadbackResult shake = shakeHands(req); shake != ReadbackResult::Read) {
        return shake;
    }
    req.run(liveScenePlan());
    OLOG("PC_UI_Status_Init done\n");
    return endOf(req);
}

ReadbackResult readStoredScene(Requests& req, Clock& clock, int scene) {
    OLOG("read scene sceneId(%d)\n", scene);
    const U8 n = u8(scene);
    req([=](UnitCommands d) { return d.ReadScene(n, 255); });
    if (req.ended()) {
        return endOf(req);
    }
    clock.sleepFor(kSceneLoadWait);
    req.run(storedScenePlan(n));
    return endOf(req);
}

ReadbackResult shakeHands(DspDevice& device) {
    Requests req(device);
    return shakeHands(req);
}

ReadbackResult readUnitStatus(DspDevice& device) {
    Requests req(device, Requests::OnFailure::StopAtFailure);
    return readUnitStatus(req);
}

ReadbackResult readLiveSetting(DspDevice& device) {
    OLOG("read live setting\n");
    Requests req(device, Requests::OnFailure::StopAtFailure);
    req.run(liveScenePlan());
    return endOf(req);
}

ReadbackResult readStoredScene(DspDevice& device, Clock& clock, int scene) {
    Requests req(device);
    return readStoredScene(req, clock, scene);
}

int unitStatusExchanges() {
    return 2 + static_cast<int>(liveScenePlan().size());  // PC_Connect and the handshake first
}

int storedSceneExchanges() {
    return 1 + static_cast<int>(storedScenePlan(1).size());  // ReadScene first
}

}  // namespace oberin
