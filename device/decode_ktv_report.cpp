// The decoders of group 7 (KTV effect) reports: one row per item.
#include "common/debug_log.h"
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

// The one-byte items, each with its log line.
void decodeByteItem(DecodeContext& ctx, const ReportBody& r) {
    debug_log::logA(kByteItemLines[r.subcmd], r.optype, r.payload[0], r.payload[1], r.payload[2]);
    publishKtv(ctx, r.subcmd, r.payload[0]);
}

using R = const ReportBody&;
using C = DecodeContext&;

// clang-format off
constexpr ReportDecoderEntry kDecoders[] = {
    {kGroupKtv, ktv_item::kMicVolume, kOpReport, decodeByteItem},
    {kGroupKtv, ktv_item::kMusicVolume, kOpReport, decodeByteItem},
    {kGroupKtv, ktv_item::kHowling, kOpReport, decodeByteItem},
    {kGroupKtv, ktv_item::kEchoLevel, kOpReport, decodeByteItem},
    {kGroupKtv, ktv_item::kEchoDelay, kOpReport, [](C ctx, R r) {
        const PayloadView& p = r.payload;
        OLOG("KTV ECHO_DELAY OP=0x%x, scene=%d, src = %d, delay=%d\n", r.optype, p[0], p[1], p[3]);
        publishKtv(ctx, r.subcmd, p[0] * 256 + p[1]); }},
    {kGroupKtv, ktv_item::kReverbLevel, kOpReport, decodeByteItem},
    {kGroupKtv, ktv_item::kReverbTime, kOpReport, decodeByteItem},
    {kGroupKtv, ktv_item::kVoiceChanger, kOpReport, decodeByteItem},
    {kGroupKtv, ktv_item::kBassGain, kOpReport, [](C ctx, R r) {
        OLOG("KTV_BASS_GAIN  low freq gain=%d\n", asSigned(r.payload[0]));
        publishKtv(ctx, r.subcmd, asSigned(r.payload[0])); }},
    {kGroupKtv, ktv_item::kTrebleGain, kOpReport, [](C ctx, R r) {
        OLOG("KTV_TREBLE_GAIN treble gain=%d\n", asSigned(r.payload[0]));
        publishKtv(ctx, r.subcmd, asSigned(r.payload[0])); }},
};
// clang-format on

}  // namespace

std::span<const ReportDecoderEntry> ktvReportDecoders() {
    return kDecoders;
}

}  // namespace oberin
