#pragma once

#include <cstdint>
#include <span>

#include "device/device_identity.h"
#include "device/device_message.h"
#include "device/payload_view.h"

namespace oberin {

// What a decoder may touch: the sink it posts to and the identity members it reads (channel
// counts) and writes (handshake results, bootloader version).
struct DecodeContext {
    MessageSink& sink;
    DeviceIdentity& identity;
};

// The four report decoders, each given the body of one frame (subcmd, optype, payload). They
// log what they receive, turn wire encodings into numbers and post records. Every copy is
// bounded by the frame's length and by the record's capacity: a report that claims more
// channels or bands than it carries, or than a record holds, is cut.
void DecodeDspReport(DecodeContext& ctx, const ReportBody& report);
void DecodeSceneReport(DecodeContext& ctx, const ReportBody& report);
void DecodeSystemReport(DecodeContext& ctx, const ReportBody& report);
void DecodeKtvReport(DecodeContext& ctx, const ReportBody& report);

// Routes one frame by its group; other groups, and bodies too short to name an item and an
// operation, are ignored.
void DispatchFrame(DecodeContext& ctx, std::uint8_t mcmd, std::span<const std::uint8_t> body);

}  // namespace oberin
