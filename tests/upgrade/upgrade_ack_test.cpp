// The upgrade acknowledgements: which move the transfer on and which are ignored.
#include <gtest/gtest.h>

#include <vector>

#include "device/protocol.h"
#include "device/recording_sink.h"
#include "device/report_decoder.h"

namespace oberin {
namespace {

// One acknowledgement fed straight to `DispatchFrame` with the upgrade status preset to `kind` and
// `before`. `after` and `notReady` are what the status must hold afterwards.
struct AckCase {
    const char* what;
    ImageKind kind;
    UpgradeState before;
    std::uint8_t group;
    std::uint8_t item;
    std::uint8_t status;
    UpgradeState after;
    bool notReady;  // the transfer is told to wait for a further acknowledgement
};

// One-letter aliases keep each table row on a single line.
constexpr std::uint8_t R = kStatusReady;
constexpr std::uint8_t N = kStatusNotReady;
using S = UpgradeState;
using K = ImageKind;

// clang-format off
const AckCase kCases[] = {
    {"enter acknowledged", K::Mcu, S::Parsed, 3, 1, R, S::ModeEntered, false},
    {"bootloader enter", K::Bootloader, S::Parsed, 3, 160, R, S::ModeEntered, false},
    {"enter of the other kind", K::Bootloader, S::Parsed, 3, 1, R, S::Parsed, false},
    {"enter refused", K::Mcu, S::Parsed, 3, 1, N, S::Parsed, false},
    {"MCU start", K::Mcu, S::ModeEntered, 3, 2, R, S::ReadyForBlock, false},
    {"MCU start refused", K::Mcu, S::ModeEntered, 3, 2, N, S::Failed, false},
    {"MCU start with an unknown status", K::Mcu, S::ModeEntered, 3, 2, 0x33, S::Failed, false},
    {"flash start", K::DspFlash, S::ModeEntered, 2, 3, R, S::ReadyForBlock, false},
    {"flash start refused", K::DspFlash, S::ModeEntered, 2, 3, N, S::Failed, false},
    {"flash start with an unknown status", K::DspFlash, S::ModeEntered, 2, 3, 0x33, S::ModeEntered, false},
    {"start again in the middle of a transfer", K::Mcu, S::BlockSent, 3, 2, R, S::BlockSent, false},
    {"MCU block", K::Mcu, S::BlockSent, 3, 3, R, S::ReadyForBlock, false},
    {"MCU block not ready", K::Mcu, S::BlockSent, 3, 3, N, S::BlockSent, true},
    {"bootloader block", K::Bootloader, S::BlockSent, 3, 162, R, S::ReadyForBlock, false},
    {"flash block", K::DspFlash, S::BlockSent, 2, 4, R, S::ReadyForBlock, false},
    {"flash block not ready", K::DspFlash, S::BlockSent, 2, 4, N, S::BlockSent, true},
    {"block acknowledgement of another part", K::DspFlash, S::BlockSent, 3, 3, R, S::BlockSent, false},
    {"bootloader acknowledgement in an MCU transfer", K::Mcu, S::BlockSent, 3, 162, R, S::BlockSent, false},
    {"a second READY with no block in flight", K::Mcu, S::ReadyForBlock, 3, 3, R, S::ReadyForBlock, false},
    {"block acknowledgement after a failure", K::DspFlash, S::Failed, 2, 4, R, S::Failed, false},
    {"finish", K::DspFlash, S::FinishSent, 2, 5, R, S::FinishSent, false},
    {"acknowledgement with no transfer", K::None, S::Idle, 3, 3, R, S::Idle, false},
};
// clang-format on

TEST(UpgradeAcknowledgement, MovesTheTransferOnlyWhereItWaitsForIt) {
    // Each case builds a fresh sink, identity and status, so no state carries from one row to the
    // next. For example, "MCU block" presets kind Mcu and state BlockSent, then sends group 3,
    // item 3, READY and expects ReadyForBlock. The same frame under kind DspFlash leaves BlockSent
    // untouched.
    for (const AckCase& c : kCases) {
        SCOPED_TRACE(c.what);
        RecordingSink sink;
        DeviceIdentity identity;
        UpgradeStatus upgrade;
        // The kind is set before the state, so the status is complete before the frame is
        // dispatched.
        upgrade.kind.store(c.kind);
        upgrade.state.store(c.before);
        DecodeContext ctx{sink, identity, upgrade};
        // The body is item, operation and status; the group travels separately as
        // `DispatchFrame`'s second argument.
        const std::vector<std::uint8_t> body{c.item, kOpAck, c.status};
        DispatchFrame(ctx, c.group, body);
        EXPECT_EQ(upgrade.state.load(), c.after);
        // Only the not-ready block rows raise `blockNotReady`. Every other row, including refused
        // starts, must leave it false.
        EXPECT_EQ(upgrade.blockNotReady.load(), c.notReady);
        EXPECT_EQ(sink.count(), 0u);  // nothing is published
    }
}

// A frame shorter than three body bytes, or one carrying the report operation instead of the
// acknowledgement, must not count even when its item and status match.
TEST(UpgradeAcknowledgement, WithoutItsStatusByteOrAsAReportItIsIgnored) {
    RecordingSink sink;
    DeviceIdentity identity;
    UpgradeStatus upgrade;
    upgrade.kind.store(ImageKind::Mcu);
    upgrade.state.store(UpgradeState::BlockSent);
    DecodeContext ctx{sink, identity, upgrade};
    // Item and operation are present but the status byte is absent.
    const std::vector<std::uint8_t> bare{system_item::kMcuUpgradeData, kOpAck};
    DispatchFrame(ctx, kGroupSystem, bare);
    // Carries READY, but as a report rather than an acknowledgement.
    const std::vector<std::uint8_t> report{system_item::kMcuUpgradeData, kOpReport, kStatusReady};
    DispatchFrame(ctx, kGroupSystem, report);
    // BlockSent holds after both frames, so neither was taken as a block acknowledgement.
    EXPECT_EQ(upgrade.state.load(), UpgradeState::BlockSent);
}

}  // namespace
}  // namespace oberin
