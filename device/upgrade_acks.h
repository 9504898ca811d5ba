#pragma once

#include <cstdint>
#include <span>

#include "device/payload_view.h"
#include "device/upgrade_status.h"

namespace oberin {

// Which acknowledgement status a row of the table takes.
enum class AckStatus : std::uint8_t { Ready, NotReady, AnyButReady };

// What a matching acknowledgement does to the transfer.
enum class AckEffect : std::uint8_t {
    None,      // only logged
    SetState,  // the state becomes `next`
    Wait,      // NOT_READY for the block in flight: read the unit's next report, never resend
};

// One row of the acknowledgement table: an acknowledgement of (group, item) with the status,
// arriving in state `when` during a transfer of `kind`, has `effect`.
struct UpgradeAckRule {
    std::uint8_t group;
    std::uint8_t item;
    ImageKind kind;
    AckStatus status;
    UpgradeState when;
    AckEffect effect;
    UpgradeState next;
    bool stamp;  // the time-stamp line goes before the log line
    const char* log;
};

std::span<const UpgradeAckRule> upgradeAckRules();

// The rule an acknowledgement meets, or nullptr: acknowledgements that meet none are ignored.
const UpgradeAckRule* findUpgradeAck(std::uint8_t group, std::uint8_t item, std::uint8_t status,
                                     UpgradeState state, ImageKind kind);

// Applies an acknowledgement frame of group 2 or 3 to the transfer (logging as its row says).
void applyUpgradeAck(UpgradeStatus& status, std::uint8_t group, const ReportBody& ack);

}  // namespace oberin
