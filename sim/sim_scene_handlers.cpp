// The unit's answers to the scene commands of group 2: save, recall, delete, names and the
// current scene.
#include <algorithm>

#include "sim/sim_handler_support.h"

namespace oberin::sim {
namespace {

// ReadScene's second byte: 255 loads the stored scene for reading, 0-10 names the scene that
// receives a copy (0: the live setting, which is a recall).
constexpr int kReadForReading = 255;
// SaveScene's second byte: 1 stores what was written to the stored scene itself, 0 the live
// setting.
constexpr int kSaveAsWritten = 1;

bool isStoredScene(int scene) {
    return scene >= 1 && scene <= kStoredScenes;
}

SimSceneName& nameOf(SimState& s, int scene) {
    return s.settings.names[static_cast<std::size_t>(scene - 1)];
}

SimFrame sceneAck(const SimFrame& f, std::uint8_t status, std::uint8_t scene) {
    SimFrame ack = simAck(f, status);
    ack.payload.push_back(scene);
    return ack;
}

// scene, immediately
void save(SimState& s, const SimFrame& f, SimReplies& out) {
    const PayloadView p(f.payload);
    const int scene = p[0];
    if (!isStoredScene(scene)) {
        out.push_back(sceneAck(f, kStatusNotReady, p[0]));
        return;
    }
    if (p[1] != kSaveAsWritten) {
        s.settings.scenes[static_cast<std::size_t>(scene)] = s.settings.scenes[0];
        s.settings.currentScene = p[0];
    }
    out.push_back(sceneAck(f, kStatusReady, p[0]));
}

// from, to
void read(SimState& s, const SimFrame& f, SimReplies& out) {
    const PayloadView p(f.payload);
    const int from = p[0];
    const int to = p[1];
    if (from >= kSimSceneSlots || (to >= kSimSceneSlots && to != kReadForReading)) {
        ackNotReady(f, out);
        return;
    }
    if (to == kReadForReading) {
        s.settings.readableScene = p[0];
    } else {
        auto& scenes = s.settings.scenes;
        scenes[static_cast<std::size_t>(to)] = scenes[static_cast<std::size_t>(from)];
        if (to == 0 && from != 0) {
            s.settings.currentScene = p[0];
        }
    }
    ackReady(f, out);
}

// scene: its settings go back to those of a fresh unit and its name is erased.
void erase(SimState& s, const SimFrame& f, SimReplies& out) {
    const PayloadView p(f.payload);
    const int scene = p[0];
    if (!isStoredScene(scene)) {
        out.push_back(sceneAck(f, kStatusNotReady, p[0]));
        return;
    }
    s.settings.scenes[static_cast<std::size_t>(scene)] = freshScene();
    nameOf(s, scene).fill(kErasedByte);
    if (s.settings.currentScene == scene) {
        s.settings.currentScene = 0;
    }
    out.push_back(sceneAck(f, kStatusReady, p[0]));
}

// scene, length, name bytes: the unit keeps the first 16, zero-padded.
void writeName(SimState& s, const SimFrame& f, SimReplies& out) {
    const PayloadView p(f.payload);
    const int scene = p[0];
    if (!isStoredScene(scene)) {
        ackNotReady(f, out);
        return;
    }
    SimSceneName name{};
    const std::size_t length = std::min<std::size_t>({p[1], name.size(), p.size() - 2});
    for (std::size_t i = 0; i < length; ++i) {
        name[i] = p[2 + i];
    }
    nameOf(s, scene) = name;
    ackReady(f, out);
}

void readName(SimState& s, const SimFrame& f, SimReplies& out) {
    const int scene = PayloadView(f.payload)[0];
    if (!isStoredScene(scene)) {
        ackNotReady(f, out);
        return;
    }
    std::vector<std::uint8_t> payload{static_cast<std::uint8_t>(scene)};
    const SimSceneName& name = nameOf(s, scene);
    payload.insert(payload.end(), name.begin(), name.end());
    out.push_back(simReport(f, std::move(payload)));
}

void readCurrent(SimState& s, const SimFrame& f, SimReplies& out) {
    out.push_back(simReport(f, {s.settings.currentScene}));
}

// Scene data requests: the unit answers that it is ready and keeps no raw scene image.
void acknowledge(SimState&, const SimFrame& f, SimReplies& out) {
    ackReady(f, out);
}

constexpr SimHandlerEntry kHandlers[] = {
    {command("SaveScene"), save},
    {command("ReadScene"), read},
    {command("DeleteScene"), erase},
    {command("SetSceneName"), writeName},
    {command("Get_Scene_Name"), readName},
    {command("GetSceneProfile"), acknowledge},
    {kGroupScene, scene_item::kUnnamedRequest, kOpReadRequest, acknowledge},
    {command("Get_Current_Scene"), readCurrent},
};

}  // namespace

std::span<const SimHandlerEntry> simSceneHandlers() {
    return kHandlers;
}

}  // namespace oberin::sim
