#pragma once

#include <cstdint>
#include <span>

#include "device/answer_decoders.h"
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

// One row of a decoder table: the frames of (group, item, operation) go to `decode`.
struct ReportDecoderEntry {
    std::uint8_t group;
    std::uint8_t item;
    std::uint8_t optype;
    ReportDecoderFn decode;
};

// The frames the unit sends that answer no row of the command table, keyed by the protocol's
// constants: its start notice (decode_system_report.cpp) and the acknowledgements of the
// upgrade frames (decode_upgrade_ack.cpp). Every other decoder is named by the row of the
// command it answers.
std::span<const ReportDecoderEntry> systemNoticeDecoders();
std::span<const ReportDecoderEntry> upgradeReportDecoders();

// Every decoder row: the answers of the command table's rows, then the frames above.
std::span<const ReportDecoderEntry> reportDecoderTable();

// The row that takes a frame of (group, item, optype); nullptr when none does.
const ReportDecoderEntry* findReportDecoder(std::uint8_t group, std::uint8_t item,
                                            std::uint8_t optype);

// Routes one frame to the decoder of its group, item and operation. Frames no row takes, and
// bodies too short to name an item and an operation, are ignored.
void DispatchFrame(DecodeContext& ctx, std::uint8_t mcmd, std::span<const std::uint8_t> body);

}  // namespace oberin
