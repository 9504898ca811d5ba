// The decoder of group 2 (scene) reports.
#include <algorithm>

#include "common/debug_log.h"
#include "device/payload_view.h"
#include "device/protocol.h"
#include "device/report_decoder.h"
#include "device/report_post.h"

namespace oberin {

void DecodeSceneReport(DecodeContext& ctx, const ReportBody& report) {
    const auto& [subcmd, optype, p] = report;
    switch (subcmd) {
        case scene_item::kSave:
            if (optype == kOpAck && p[0] == kStatusReady) {
                postReport(ctx, TargetWindow::Scene, kMsgSceneSaved, p[1], 0);
            }
            break;
        case scene_item::kDelete:
            if (optype == kOpAck && p[0] == kStatusReady) {
                postReport(ctx, TargetWindow::Scene, kMsgSceneDeleted, p[1], 0);
            }
            break;
        case scene_item::kName: {
            if (optype != kOpReport) {
                break;
            }
            SceneNameReport r;
            r.index = p[0] - 1;
            std::array<std::uint8_t, kSceneNameBytes> received{};
            for (int i = 0; i < kSceneNameBytes; ++i) {
                received[i] = p[1u + i];
            }
            // Erased memory (0xFF) has every byte odd: that is no name at all.
            const bool erased =
                std::all_of(received.begin(), received.end(), [](std::uint8_t b) { return b & 1; });
            if (!erased) {
                r.name = received;
            }
            OLOG("scene_name->index(%d), name -->> ", r.index);
            for (std::uint8_t b : r.name) {
                OLOG("0x%02x, ", b);
            }
            OLOG("\n m_payload: ");
            for (std::uint8_t b : received) {
                OLOG("0x%02x, ", b);
            }
            OLOG("\n");
            postReport(ctx, TargetWindow::Main, kMsgSceneInfo, subcmd, r);
            break;
        }
        case scene_item::kCurrent:
            if (optype == kOpReport) {
                OLOG("current scene id = %d, ", p[0]);
                postReport(ctx, TargetWindow::Main, kMsgSceneInfo, subcmd, int{p[0]});
            }
            break;
        default:
            break;
    }
}

}  // namespace oberin
