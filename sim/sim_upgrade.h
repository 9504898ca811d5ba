#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "upgrade/upgrade_image.h"

namespace oberin::sim {

// The simulated unit's own firmware images. The four start bytes of an image hold its payload
// length, big-endian, so the unit knows how much to expect; a payload that begins with the mark
// carries the firmware version in its next four bytes (MCU: master, slave; DSP flash: the four
// flash version bytes; bootloader: its version in the first).
inline constexpr std::array<std::uint8_t, 4> kSimFirmwareMark = kTestFirmwareMark;

// How the unit behaves in its upgrade mode, and the faults it can be told to show.
struct SimUpgradeOptions {
    // How long the unit is away from the bus after entering the upgrade mode, and when it
    // restarts.
    std::chrono::milliseconds reenumerationDelay{3000};
    std::chrono::milliseconds restartDelay{3000};
    bool neverReturns = false;  // after entering the upgrade mode the unit never comes back
    bool silentEnter = false;   // no answer to the command that enters the upgrade mode
    bool silentStart = false;   // no answer to the start command
    std::chrono::milliseconds startAckDelay{0};  // the start is acknowledged this much later
    int notReadyAtBlock = 0;                     // this block (1 = the first) is answered NOT_READY
    bool notReadyForGood = false;                // ... and the unit never gets ready again
    std::chrono::milliseconds notReadyFor{200};  // otherwise it is ready (and says so) after this
    int loseAckAtBlock = 0;                      // the acknowledgement of this block is lost
    int unplugAtBlock = 0;                       // the unit is pulled out as this block arrives
};

enum class SimUpgradeMode : std::uint8_t {
    Off,
    Entered,         // in the upgrade mode, waiting for the start
    Receiving,       // taking blocks
    AwaitingReboot,  // a DSP flash transfer ended; the controller restart applies it
};

// What the unit received in its upgrade mode.
struct SimUpgrade {
    SimUpgradeMode mode = SimUpgradeMode::Off;
    bool bootloaderMode = false;  // entered with the bootloader's command
    ImageKind kind = ImageKind::None;
    std::size_t expectedSize = 0;
    std::size_t nextOffset = 0;  // where the next block must begin
    bool covered = false;        // every payload byte arrived, once, in order
    std::vector<std::uint8_t> received;
    int blocks = 0;        // blocks of the current transfer that arrived
    int badBlocks = 0;     // blocks refused: out of order, overlapping, malformed, past the end
    int notReadyLeft = 0;  // the faulted block: NOT_READY answers still to give
    // The last transfer that ended with its finish command.
    ImageKind lastKind = ImageKind::None;
    bool lastComplete = false;     // the finish came after every byte
    std::uint64_t lastDigest = 0;  // firmwareDigest of what the unit assembled
    std::size_t lastSize = 0;
    int finishedTransfers = 0;
    int reboots = 0;
};

// FNV-1a, 64 bits: what the unit keeps of a received payload for tests to compare.
std::uint64_t firmwareDigest(std::span<const std::uint8_t> bytes);

// The version a payload of the simulated unit's own images carries, if any.
std::optional<std::array<std::uint8_t, 4>> simFirmwareVersion(
    std::span<const std::uint8_t> payload);

}  // namespace oberin::sim
