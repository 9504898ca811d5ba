#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

namespace oberin {

// Which programmable part of the unit a firmware transfer upgrades; the values are those the
// transfer switches on.
enum class ImageKind : std::uint8_t { None = 0, DspFlash = 1, Mcu = 2, Bootloader = 3 };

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

// The data blocks: an MCU block is always 32 data bytes after its offset (zero-padded), a DSP
// flash block carries its length and at most 50 bytes.
inline constexpr std::size_t kMcuBlockBytes = 32;
inline constexpr std::size_t kFlashBlockBytes = 50;

}  // namespace oberin
