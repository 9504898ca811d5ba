#pragma once

#include <cstdint>
#include <span>

#include "device/device_identity.h"
#include "device/payload_view.h"
#include "device/unit_event_sink.h"
#include "device/upgrade_status.h"

namespace oberin {

// What a decoder may touch: the sink it publishes to, the identity members it reads (channel
// counts) and writes (handshake results, bootloader version) and the state of a firmware
// transfer, which the upgrade acknowledgements move on.
struct DecodeContext {
    UnitEventSink& sink;
    DeviceIdentity& identity;
    UpgradeStatus& upgrade;
};

// One report decoder, given the body of one frame (subcmd, optype, payload). Decoders log what
// they receive, turn wire encodings into numbers and publish records. Every copy is bounded by
// the frame's length and by the record's capacity: a report that claims more channels or bands
// than it carries, or than a record holds, is cut.
using ReportDecoderFn = void (*)(DecodeContext& ctx, const ReportBody& report);

// The operation of a decoder row that takes the frames of its item whatever their operation.
inline constexpr std::uint8_t kAnyOperation = 0;

// One row of the decoder table: the frames of (group, item, operation) go to `decode`.
struct ReportDecoderEntry {
    std::uint8_t group;
    std::uint8_t item;
    std::uint8_t optype;
    ReportDecoderFn decode;
};

// The decoder rows of each group, one table each (decode_*_report.cpp).
std::span<const ReportDecoderEntry> dspReportDecoders();
std::span<const ReportDecoderEntry> sceneReportDecoders();
std::span<const ReportDecoderEntry> systemReportDecoders();
std::span<const ReportDecoderEntry> ktvReportDecoders();
std::span<const ReportDecoderEntry> upgradeReportDecoders();

// Every decoder row of every group.
std::span<const ReportDecoderEntry> reportDecoderTable();

// The row that takes a frame of (group, item, optype); nullptr when none does.
const ReportDecoderEntry* findReportDecoder(std::uint8_t group, std::uint8_t item,
                                            std::uint8_t optype);

// Routes one frame to the decoder of its group, item and operation. Frames no row takes, and
// bodies too short to name an item and an operation, are ignored.
void DispatchFrame(DecodeContext& ctx, std::uint8_t mcmd, std::span<const std::uint8_t> body);

}  // namespace oberin
