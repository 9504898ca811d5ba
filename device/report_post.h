/*
 * Wraps one decoded report in a DeviceMessage and posts it through the decode context's sink.
 */
#pragma once

#include <utility>

#include "device/report_decoder.h"

namespace oberin {

inline void postReport(DecodeContext& ctx, TargetWindow target, int message, int wparam,
                       ReportPayload payload) {
    ctx.sink.post(DeviceMessage{target, message, wparam, std::move(payload)});
}

}  // namespace oberin
