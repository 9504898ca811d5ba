#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

#include "upgrade/upgrade_image.h"

namespace oberin {

// Where a firmware transfer stands. The values are those the log and the connection handling
// know; while the state is Parsed or ModeEntered, plug events are left alone so the
// reconnection after entering the upgrade mode is not disturbed.
enum class UpgradeState : int {
    Idle = 0,
    Parsed = 16,         // an image is checked and loaded; the upgrade mode is being entered
    ModeEntered = 32,    // the unit acknowledged the upgrade mode; the start is not yet accepted
    ReadyForBlock = 48,  // the unit accepted the start or the last block
    BlockSent = 49,      // one block is in flight, its acknowledgement outstanding
    FinishSent = 64,
    Failed = 80,
};

// What the acknowledgements of the unit change during a transfer. Written by the decoders on
// the reading thread, read by the transfer and by the connection handling on other threads.
struct UpgradeStatus {
    std::atomic<UpgradeState> state{UpgradeState::Idle};
    // The part being transferred: an acknowledgement counts only for the commands of this kind.
    std::atomic<ImageKind> kind{ImageKind::None};
    // Set by a NOT_READY acknowledgement of the block in flight (the unit asks to be waited for).
    std::atomic<bool> blockNotReady{false};
};

// Whether the connection handling must leave plug and connect events alone: from the check of
// an image to the end of its transfer. Besides the reconnection after entering the upgrade mode,
// this keeps a connection attempt (its handshake and readback) from mixing its frames into a
// transfer and reading its acknowledgements.
constexpr bool upgradeInProgress(UpgradeState s) {
    return s != UpgradeState::Idle;
}

// What UpgradeStart came to; the values are those the upgrade windows are told.
enum class UpgradeStartResult : int {
    Ready = 0,            // the unit accepts data: call UpgradeStep until it returns above 100
    CannotOpen = 1,       // the file cannot be opened
    Invalid = 2,          // the file name names no known part, or the image is invalid
    UnitNotFound = 3,     // no unit open, or not found again after entering its upgrade mode
    NotAcknowledged = 4,  // the unit did not acknowledge the upgrade mode or refused the start
};

// UpgradeStep answers 0 to 100 (progress in percent) while the transfer runs, then one of these.
inline constexpr std::uint8_t kUpgradeFinished = 101;
inline constexpr std::uint8_t kUpgradeFailed = 255;

// The unit re-enumerates after entering its upgrade mode: the link waits, then tries to open it
// again a few times.
inline constexpr int kUpgradeReconnectWaitMs = 8000;
inline constexpr int kUpgradeReconnectAttempts = 10;
inline constexpr int kUpgradeReconnectRetryMs = 500;
// How long a transfer waits for one acknowledgement (the start, or a block's READY) before it
// gives up: three unanswered reads of the usual time-out, or a block held NOT_READY as long.
inline constexpr int kUpgradeAckPatienceMs = 3 * kReadTimeoutMs;

// The data blocks: an MCU block is always 32 data bytes after its offset (zero-padded), a DSP
// flash block carries its length and at most 50 bytes.
inline constexpr std::size_t kMcuBlockBytes = 32;
inline constexpr std::size_t kFlashBlockBytes = 50;

}  // namespace oberin
