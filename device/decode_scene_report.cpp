// The decoders of the answers to group 2 (scene) commands; the command table names them.
#include <algorithm>

#include "common/debug_log.h"
#include "device/answer_decoders.h"
#include "device/payload_view.h"
#include "device/protocol.h"
#include "device/report_decoder.h"
#include "device/report_post.h"

namespace oberin {
namespace {

// A scene saved or deleted: the unit's READY acknowledgement names the scene.
template <int Message>
void decodeSceneAck(DecodeContext& ctx, const ReportBody& r) {
    if (r.payload[0] == kStatusReady) {
        postReport(ctx, TargetWindow::Scene, Message, r.payload[1], 0);
    }
}

}  // namespace

namespace decoders {

void sceneSaved(DecodeContext& ctx, const ReportBody& r) {
    decodeSceneAck<kMsgSceneSaved>(ctx, r);
}

void sceneDeleted(DecodeContext& ctx, const ReportBody& r) {
    decodeSceneAck<kMsgSceneDeleted>(ctx, r);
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
    postReport(ctx, TargetWindow::Main, kMsgSceneInfo, r.subcmd, n);
}

void currentScene(DecodeContext& ctx, const ReportBody& r) {
    OLOG("current scene id = %d, ", r.payload[0]);
    postReport(ctx, TargetWindow::Main, kMsgSceneInfo, r.subcmd, int{r.payload[0]});
}

}  // namespace decoders

}  // namespace oberin
