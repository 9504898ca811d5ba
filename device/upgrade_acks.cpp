// The acknowledgements of the upgrade exchange, as one table.
#include "device/upgrade_acks.h"

#include <algorithm>
#include <array>

#include "common/debug_log.h"
#include "device/protocol.h"

namespace oberin {
namespace {

using S = UpgradeState;
using K = ImageKind;
// The DSP flash start, data and finish acknowledgements arrive under the scene group. The MCU and
// bootloader ones arrive under the system group, as does the upgrade-mode entry of a DSP flash
// transfer.
constexpr std::uint8_t G2 = kGroupScene;
constexpr std::uint8_t G3 = kGroupSystem;
namespace si = system_item;
namespace ci = scene_item;

// Each acknowledgement counts only while the transfer waits for it and only for the part being
// transferred: a stray or repeated acknowledgement can never advance a block that the unit did
// not accept, and a start acknowledgement can never reset a transfer under way.
// clang-format off
constexpr std::array<UpgradeAckRule, 18> kRules{{
    {G3, si::kMcuUpgradeEnter,    K::Mcu,        AckStatus::Ready,       S::Parsed, AckEffect::SetState, S::ModeEntered, false, nullptr},
    {G3, si::kMcuUpgradeEnter,    K::DspFlash,   AckStatus::Ready,       S::Parsed, AckEffect::SetState, S::ModeEntered, false, nullptr},
    {G3, si::kMcu2UpgradeEnter,   K::Bootloader, AckStatus::Ready,       S::Parsed, AckEffect::SetState, S::ModeEntered, false, nullptr},
    {G3, si::kMcuUpgradeStart,    K::Mcu,        AckStatus::Ready,       S::ModeEntered, AckEffect::SetState, S::ReadyForBlock, true, "MCU_UPG_START: ACK_READY\n\n"},
    {G3, si::kMcu2UpgradeStart,   K::Bootloader, AckStatus::Ready,       S::ModeEntered, AckEffect::SetState, S::ReadyForBlock, true, "MCU_UPG_START: ACK_READY\n\n"},
    {G3, si::kMcuUpgradeStart,    K::Mcu,        AckStatus::AnyButReady, S::ModeEntered, AckEffect::SetState, S::Failed, false, "MCU_UPG_START: ACK_NOT_READY\n\n"},
    {G3, si::kMcu2UpgradeStart,   K::Bootloader, AckStatus::AnyButReady, S::ModeEntered, AckEffect::SetState, S::Failed, false, "MCU_UPG_START: ACK_NOT_READY\n\n"},
    {G2, ci::kFlashUpgradeStart,  K::DspFlash,   AckStatus::Ready,       S::ModeEntered, AckEffect::SetState, S::ReadyForBlock, true, "FLASH UPG_START: ACK_READY\n\n"},
    {G2, ci::kFlashUpgradeStart,  K::DspFlash,   AckStatus::NotReady,    S::ModeEntered, AckEffect::SetState, S::Failed, false, "FLASH UPG_START: ACK_NOT_READY\n\n"},
    {G3, si::kMcuUpgradeData,     K::Mcu,        AckStatus::Ready,       S::BlockSent, AckEffect::SetState, S::ReadyForBlock, true, "MCU UPG_WAITING_BIN_DATA_ACK: ACK_READY\n\n"},
    {G3, si::kMcu2UpgradeData,    K::Bootloader, AckStatus::Ready,       S::BlockSent, AckEffect::SetState, S::ReadyForBlock, true, "MCU UPG_WAITING_BIN_DATA_ACK: ACK_READY\n\n"},
    {G3, si::kMcuUpgradeData,     K::Mcu,        AckStatus::NotReady,    S::BlockSent, AckEffect::Wait, S::BlockSent, true, "MCU !!!!! NOT_READY !!!!!!\n\n"},
    {G3, si::kMcu2UpgradeData,    K::Bootloader, AckStatus::NotReady,    S::BlockSent, AckEffect::Wait, S::BlockSent, true, "MCU !!!!! NOT_READY !!!!!!\n\n"},
    {G2, ci::kFlashUpgradeData,   K::DspFlash,   AckStatus::Ready,       S::BlockSent, AckEffect::SetState, S::ReadyForBlock, true, "UPG_WAITING_BIN_DATA_ACK: ACK_READY\n\n"},
    {G2, ci::kFlashUpgradeData,   K::DspFlash,   AckStatus::NotReady,    S::BlockSent, AckEffect::Wait, S::BlockSent, true, "!!!!! NOT_READY !!!!!!\n\n"},
    {G2, ci::kFlashUpgradeFinish, K::DspFlash,   AckStatus::Ready,       S::FinishSent, AckEffect::None, S::FinishSent, true, "UPG_FINISH: ACK_READY\n"},
    {G3, si::kMcuUpgradeFinish,   K::Mcu,        AckStatus::Ready,       S::FinishSent, AckEffect::None, S::FinishSent, true, "MCU UPG_FINISH: ACK_READY\n\n"},
    {G3, si::kMcu2UpgradeFinish,  K::Bootloader, AckStatus::Ready,       S::FinishSent, AckEffect::None, S::FinishSent, true, "MCU UPG_FINISH: ACK_READY\n\n"},
}};
// clang-format on

bool statusMatches(AckStatus rule, std::uint8_t status) {
    // The MCU and bootloader start rows fail on any status but ready. The flash start fails only
    // on NotReady, so another status matches no row and is ignored.
    switch (rule) {
        case AckStatus::Ready:
            return status == kStatusReady;
        case AckStatus::NotReady:
            return status == kStatusNotReady;
        case AckStatus::AnyButReady:
            return status != kStatusReady;
    }
    // Reached only for a value outside the enum, which then matches no row.
    return false;
}

}  // namespace

// The table has static storage, so the pointers findUpgradeAck returns stay valid for the whole
// program.
std::span<const UpgradeAckRule> upgradeAckRules() {
    return kRules;
}

// At most one row can match, because no two rows share group, item, kind and state with
// overlapping statuses. For example, a group 3 kMcuUpgradeData acknowledgement with NotReady
// during an Mcu transfer in BlockSent finds only its Wait row.
const UpgradeAckRule* findUpgradeAck(std::uint8_t group, std::uint8_t item, std::uint8_t status,
                                     UpgradeState state, ImageKind kind) {
    const auto rules = upgradeAckRules();
    const auto it = std::find_if(rules.begin(), rules.end(), [&](const UpgradeAckRule& r) {
        return r.group == group && r.item == item && r.kind == kind &&
               statusMatches(r.status, status) && r.when == state;
    });
    return it == rules.end() ? nullptr : &*it;
}

void applyUpgradeAck(UpgradeStatus& status, std::uint8_t group, const ReportBody& ack) {
    // An acknowledgement without its status byte says nothing.
    if (ack.optype != kOpAck || ack.payload.size() == 0) {
        return;
    }
    // The state is read once, and that same value drives both the lookup and the compare-exchange
    // below. A change made by another thread in between is therefore never overwritten by a row
    // chosen for the old state.
    UpgradeState state = status.state.load();
    const UpgradeAckRule* rule = findUpgradeAck(group, static_cast<std::uint8_t>(ack.subcmd),
                                                ack.payload[0], state, status.kind.load());
    if (rule == nullptr) {
        return;
    }
    // The stamp goes before the row's log line, so the two appear in that order.
    if (rule->stamp) {
        debug_log::logTimeStamp();
    }
    if (rule->log != nullptr) {
        OLOG("%s", rule->log);
    }
    switch (rule->effect) {
        // Only the finish rows use None: they log, and the state stays FinishSent.
        case AckEffect::None:
            break;
        case AckEffect::SetState:
            // Only from the state the row was chosen for: a transfer that ended meanwhile stays
            // ended.
            status.state.compare_exchange_strong(state, rule->next);
            // The flag is cleared even when the exchange failed, since a ready acknowledgement
            // ends any wait for the block.
            status.blockNotReady.store(false);
            break;
        case AckEffect::Wait:
            // The state stays BlockSent, so a later ready acknowledgement of the same block still
            // matches its SetState row, moves to ReadyForBlock and clears this flag.
            status.blockNotReady.store(true);
            break;
    }
}

}  // namespace oberin
