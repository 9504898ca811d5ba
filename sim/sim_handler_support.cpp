/*
 * Shared pieces of the handlers: answer frames that echo the request's mcmd and subcmd, the scene
 * lookups that decide what a scene argument may write or read, and the clipping of a range read to
 * one frame.
 */
#include "sim/sim_handler_support.h"

#include <algorithm>

#include "device/frame.h"

namespace oberin::sim {

SimFrame simReport(const SimFrame& request, std::vector<std::uint8_t> payload) {
    return SimFrame{request.mcmd, request.subcmd, kOpReport, std::move(payload)};
}

SimFrame simAck(const SimFrame& request, std::uint8_t status) {
    return SimFrame{request.mcmd, request.subcmd, kOpAck, {status}};
}

void ackReady(const SimFrame& request, SimReplies& out) {
    out.push_back(simAck(request, kStatusReady));
}

void ackNotReady(const SimFrame& request, SimReplies& out) {
    out.push_back(simAck(request, kStatusNotReady));
}

SimScene* sceneForWrite(SimState& state, int scene) {
    if (scene < 0 || scene >= kSimSceneSlots) {
        return nullptr;
    }
    return &state.settings.scenes[static_cast<std::size_t>(scene)];
}

const SimScene* sceneForRead(const SimState& state, int scene) {
    if (scene == 0 || (scene < kSimSceneSlots && scene == state.settings.readableScene)) {
        return &state.settings.scenes[static_cast<std::size_t>(scene)];
    }
    return nullptr;
}

int reportLast(int first, int last, int count, std::size_t headerBytes, std::size_t entryBytes) {
    // Example: with four header bytes and three-byte entries, at most (kMaxPayload - 4) / 3
    // entries fit from first on. A first at or past count gives a last below first, so the
    // callers' loops add nothing.
    const auto fitting = static_cast<int>((kMaxPayload - headerBytes) / entryBytes);
    return std::min({last, count - 1, first + fitting - 1});
}

}  // namespace oberin::sim
