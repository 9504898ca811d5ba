#include "device/protocol.h"
#include "device/report_decoder.h"

namespace oberin {

void DispatchFrame(DecodeContext& ctx, std::uint8_t mcmd, std::span<const std::uint8_t> body) {
    switch (mcmd) {
        case kGroupDsp:
            DecodeDspReport(ctx, body);
            break;
        case kGroupScene:
            DecodeSceneReport(ctx, body);
            break;
        case kGroupSystem:
            DecodeSystemReport(ctx, body);
            break;
        case kGroupKtv:
            DecodeKtvReport(ctx, body);
            break;
        default:
            break;
    }
}

}  // namespace oberin
