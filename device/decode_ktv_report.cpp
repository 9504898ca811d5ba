// The decoder of group 7 (KTV effect) reports.
#include "common/debug_log.h"
#include "device/payload_view.h"
#include "device/protocol.h"
#include "device/report_decoder.h"
#include "device/report_post.h"
#include "device/value_encoding.h"

namespace oberin {
namespace {

// The log line of each one-byte KTV item, indexed by item; nullptr where the item differs.
constexpr const char* kByteItemLines[] = {
    nullptr,
    "KTV MIC VOL OP=0x%x, scene=%d, src = %d, mic vol=%d\n",
    "KTV MUSIC_VOL OP=0x%x, scene=%d, src = %d, music vol=%d\n",
    "KTV HOWLING OP=0x%x, scene=%d, src = %d, howling=%d\n",
    "KTV ECHO LEVEL OP=0x%x, scene=%d, src = %d, level=%d\n",
    nullptr,
    "KTV REVERB_LEVEL OP=0x%x, scene=%d, src = %d, REVERB_LEVEL=%d\n",
    "KTV REVERB_TIME OP=0x%x, scene=%d, src = %d, time=%d\n",
    "KTV VOICE_CHANGER OP=0x%x, scene=%d, src = %d, voice=%d\n",
};

void postKtv(DecodeContext& ctx, int item, int value) {
    postReport(ctx, TargetWindow::Main, kMsgKtvReport, item, value);
}

}  // namespace

void DecodeKtvReport(DecodeContext& ctx, const ReportBody& report) {
    const auto& [subcmd, optype, p] = report;
    if (optype != kOpReport) {
        return;
    }
    switch (subcmd) {
        case ktv_item::kEchoDelay:
            OLOG("KTV ECHO_DELAY OP=0x%x, scene=%d, src = %d, delay=%d\n", optype, p[0], p[1],
                 p[3]);
            postKtv(ctx, subcmd, p[0] * 256 + p[1]);
            break;
        case ktv_item::kBassGain:
            OLOG("KTV_BASS_GAIN  low freq gain=%d\n", asSigned(p[0]));
            postKtv(ctx, subcmd, asSigned(p[0]));
            break;
        case ktv_item::kTrebleGain:
            OLOG("KTV_TREBLE_GAIN treble gain=%d\n", asSigned(p[0]));
            postKtv(ctx, subcmd, asSigned(p[0]));
            break;
        default:
            if (subcmd >= 1 && subcmd < static_cast<int>(std::size(kByteItemLines)) &&
                kByteItemLines[subcmd] != nullptr) {
                debug_log::logA(kByteItemLines[subcmd], optype, p[0], p[1], p[2]);
                postKtv(ctx, subcmd, p[0]);
            }
            break;
    }
}

}  // namespace oberin
