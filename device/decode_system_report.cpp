// The decoder of group 3 (system and MCU) reports.
#include <algorithm>

#include "common/debug_log.h"
#include "device/payload_view.h"
#include "device/protocol.h"
#include "device/report_decoder.h"
#include "device/report_post.h"
#include "device/value_encoding.h"

namespace oberin {
namespace {

void decodeHandshake(DecodeContext& ctx, const PayloadView& p) {
    if (p[0] == kStatusRefused) {
        ctx.identity.handshakeAccepted.store(false);
        ctx.identity.handshakeAnswered.store(true);
        postReport(ctx, TargetWindow::Main, kMsgHandshakeRefused, 0, 0);
        return;
    }
    const IdentityReport r{0, p[1], p[2], p[3]};
    ctx.identity.model.store(r.model);
    ctx.identity.handshakeAccepted.store(true);
    ctx.identity.handshakeAnswered.store(true);
    OLOG("model = %d, master verion = %d, slave verion = %d\n", r.model, r.masterVersion,
         r.slaveVersion);
    postReport(ctx, TargetWindow::Main, kMsgSystemReport, system_item::kHandshake, r);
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
    postReport(ctx, TargetWindow::Main, kMsgSystemReport, system_item::kPassword, r);
}

}  // namespace

void DecodeSystemReport(DecodeContext& ctx, const ReportBody& report) {
    const auto& [subcmd, optype, p] = report;
    switch (subcmd) {
        case system_item::kHandshake:
            OLOG("\nMCU_HANDSHAKE\n");
            if (optype == kOpReport) {
                decodeHandshake(ctx, p);
            }
            break;
        case system_item::kFlashVersion:
            OLOG("MCU_GET_DSPFLASH_VER\n");
            if (optype == kOpReport) {
                FlashVersionReport r;
                for (int i = 0; i < 4; ++i) {
                    r.version[i] = p[i];
                }
                OLOG("flashver = %02d%02d%02d%02d\n", r.version[0], r.version[1], r.version[2],
                     r.version[3]);
                postReport(ctx, TargetWindow::Main, kMsgSystemReport, subcmd, r);
            }
            break;
        case system_item::kBootloaderVersion:
            if (optype == kOpReport) {
                ctx.identity.bootloaderVersion.store(p[0]);
            }
            break;
        case system_item::kPassword:
            if (optype == kOpReport) {
                decodePassword(ctx, p);
            }
            break;
        case system_item::kMcuInit:
            OLOG("MCU INIT\n");
            break;
        case system_item::kPowerOffDelay:
            if (optype == kOpReport) {
                postReport(ctx, TargetWindow::Main, kMsgSystemReport, subcmd,
                           int{decodeU16(p[0], p[1])});
            }
            break;
        default:
            break;
    }
}

}  // namespace oberin
