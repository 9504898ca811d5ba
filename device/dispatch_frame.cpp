#include "device/protocol.h"
#include "device/report_decoder.h"

namespace oberin {

void DispatchFrame(DecodeContext& ctx, std::uint8_t mcmd, std::span<const std::uint8_t> body) {
    const auto report = splitBody(body);
    if (!report) {
        return;
    }
    switch (mcmd) {
        case kGroupDsp:
            DecodeDspReport(ctx, *report);
            break;
        case kGroupScene:
            DecodeSceneReport(ctx, *report);
            break;
        case kGroupSystem:
            DecodeSystemReport(ctx, *report);
            break;
        case kGroupKtv:
            DecodeKtvReport(ctx, *report);
            break;
        default:
            break;
    }
}

}  // namespace oberin
