// The decoders of the answers to group 2 (scene) commands; the command table names them.
#include <algorithm>

#include "common/debug_log.h"
#include "device/answer_decoders.h"
#include "device/payload_view.h"
#include "device/protocol.h"
#include "device/report_decoder.h"

namespace oberin {
namespace {

// A scene saved or deleted: the unit's READY acknowledgement names the scene.
template <typename Record>
void decodeSceneAck(DecodeContext& ctx, const ReportBody& r) {
    if (r.payload[0] == kStatusReady) {
        ctx.sink.publish(Record{r.payload[1]});
    }
}

}  // namespace

namespace decoders {

void sceneSaved(DecodeContext& ctx, const ReportBody& r) {
    decodeSceneAck<SceneSavedReport>(ctx, r);
}

void sceneDeleted(DecodeContext& ctx, const ReportBody& r) {
    decodeSceneAck<SceneDeletedReport>(ctx, r);
}

void sceneName(DecodeContext& ctx, const ReportBody& r) {
    const PayloadView& p = r.payload;
    SceneNameReport n;
    n.index = p[0] - 1;
    std::array<std::uint8_t, kSceneNameBytes> received{};
    for (int i = 0; i < kSceneNameBytes; ++i) {
        received[i] = p[1u + i];
    }
    // Erased memory (0xFF) has every byte odd: that is no name at all.
    const bool erased =
        std::all_of(received.begin(), received.end(), [](std::uint8_t b) { return b & 1; });
    if (!erased) {
        n.name = received;
    }
    OLOG("scene_name->index(%d), name -->> ", n.index);
    for (std::uint8_t b : n.name) {
        OLOG("0x%02x, ", b);
    }
    OLOG("\n m_payload: ");
    for (std::uint8_t b : received) {
        OLOG("0x%02x, ", b);
    }
    OLOG("\n");
    ctx.sink.publish(n);
}

void currentScene(DecodeContext& ctx, const ReportBody& r) {
    OLOG("current scene id = %d, ", r.payload[0]);
    ctx.sink.publish(CurrentSceneReport{r.payload[0]});
}

}  // namespace decoders

}  // namespace oberin
