// The decoders of the answers to group 3 (system and MCU) commands, which the command table
// names, and of the notice the unit sends on its own when it starts.
#include <algorithm>

#include "common/debug_log.h"
#include "device/answer_decoders.h"
#include "device/payload_view.h"
#include "device/protocol.h"
#include "device/report_decoder.h"
#include "device/value_encoding.h"

namespace oberin {
namespace {

void decodeHandshake(DecodeContext& ctx, const PayloadView& p) {
    if (p[0] == kStatusRefused) {
        ctx.identity.handshakeAccepted.store(false);
        ctx.identity.handshakeAnswered.store(true);
        ctx.sink.publish(HandshakeRefusedReport{});
        return;
    }
    const IdentityReport r{0, p[1], p[2], p[3]};
    ctx.identity.model.store(r.model);
    ctx.identity.handshakeAccepted.store(true);
    ctx.identity.handshakeAnswered.store(true);
    OLOG("model = %d, master verion = %d, slave verion = %d\n", r.model, r.masterVersion,
         r.slaveVersion);
    ctx.sink.publish(r);
}

void decodePassword(DecodeContext& ctx, const PayloadView& p) {
    PasswordReport r;
    const int claimed = p[0];
    r.passwordLength = std::min(claimed, kPasswordCapacity);
    OLOG("password->len(%d),  pwd-->> ", claimed);
    for (int i = 0; i < r.passwordLength; ++i) {
        r.password[i] = p[1u + i];
        // The password is a secret: the log shows one '*' per byte.
        OLOG("*");
    }
    OLOG("\n");
    // The remark follows the password as the unit sent it, whatever the record keeps of it.
    const std::size_t remarkAt = 1u + claimed;
    const int claimedRemark = p[remarkAt];
    r.remarkLength = std::min(claimedRemark, kRemarkCapacity);
    OLOG("password->remark_len(%d),  -->> ", claimedRemark);
    for (int i = 0; i < r.remarkLength; ++i) {
        r.remark[i] = p[remarkAt + 1 + i];
        OLOG("%c", r.remark[i] >= 0x20 && r.remark[i] < 0x7F ? r.remark[i] : '.');
    }
    OLOG("\n");
    ctx.sink.publish(r);
}

using R = const ReportBody&;
using C = DecodeContext&;

// The unit announces its start on its own; no command is answered by it.
constexpr ReportDecoderEntry kNotices[] = {
    {kGroupSystem, system_item::kMcuInit, kAnyOperation, [](C, R) { OLOG("MCU INIT\n"); }},
};

}  // namespace

std::span<const ReportDecoderEntry> systemNoticeDecoders() {
    return kNotices;
}

namespace decoders {

// The handshake and flash version items log their name whatever the operation of the frame.
void handshake(DecodeContext& ctx, const ReportBody& r) {
    OLOG("\nMCU_HANDSHAKE\n");
    if (r.optype == kOpReport) {
        decodeHandshake(ctx, r.payload);
    }
}

void flashVersion(DecodeContext& ctx, const ReportBody& r) {
    OLOG("MCU_GET_DSPFLASH_VER\n");
    if (r.optype != kOpReport) {
        return;
    }
    FlashVersionReport v;
    for (int i = 0; i < 4; ++i) {
        v.version[i] = r.payload[i];
    }
    OLOG("flashver = %02d%02d%02d%02d\n", v.version[0], v.version[1], v.version[2], v.version[3]);
    ctx.sink.publish(v);
}

// The bootloader version is kept by the device, not published.
void bootloaderVersion(C ctx, R r) {
    ctx.identity.bootloaderVersion.store(r.payload[0]);
}

void password(C ctx, R r) {
    decodePassword(ctx, r.payload);
}

void powerOffDelay(C ctx, R r) {
    ctx.sink.publish(PowerOffDelayReport{decodeU16(r.payload[0], r.payload[1])});
}

}  // namespace decoders

}  // namespace oberin
