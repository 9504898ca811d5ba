// The decoders of the answers to group 7 (KTV effect) reads; the command table names them.
#include "common/debug_log.h"
#include "device/answer_decoders.h"
#include "device/payload_view.h"
#include "device/protocol.h"
#include "device/report_decoder.h"
#include "device/value_encoding.h"

namespace oberin {
namespace {

// The log line of each one-byte KTV item, indexed by item; nullptr where the item has a
// decoder of its own.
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

// The item of a KTV report names the effect.
void publishKtv(DecodeContext& ctx, int item, int value) {
    ctx.sink.publish(KtvReport{static_cast<KtvEffect>(item), value});
}

using R = const ReportBody&;
using C = DecodeContext&;

}  // namespace

namespace decoders {

// The one-byte items, each with its log line.
void ktvByteValue(C ctx, R r) {
    debug_log::logA(kByteItemLines[r.subcmd], r.optype, r.payload[0], r.payload[1], r.payload[2]);
    publishKtv(ctx, r.subcmd, r.payload[0]);
}

void ktvEchoDelay(C ctx, R r) {
    const PayloadView& p = r.payload;
    OLOG("KTV ECHO_DELAY OP=0x%x, scene=%d, src = %d, delay=%d\n", r.optype, p[0], p[1], p[3]);
    publishKtv(ctx, r.subcmd, p[0] * 256 + p[1]);
}

void ktvBassGain(C ctx, R r) {
    OLOG("KTV_BASS_GAIN  low freq gain=%d\n", asSigned(r.payload[0]));
    publishKtv(ctx, r.subcmd, asSigned(r.payload[0]));
}

void ktvTrebleGain(C ctx, R r) {
    OLOG("KTV_TREBLE_GAIN treble gain=%d\n", asSigned(r.payload[0]));
    publishKtv(ctx, r.subcmd, asSigned(r.payload[0]));
}

}  // namespace decoders

}  // namespace oberin
