// The unit in its upgrade mode: entering it (and re-enumerating), the start, the blocks, which
// must cover the payload exactly once in the order of their part, the finish and the restart
// that brings the new firmware up.
#include <algorithm>

#include "device/upgrade_status.h"
#include "sim/sim_handler_support.h"
#include "upgrade/image_checksum.h"

namespace oberin::sim {
namespace {

// The part a start, block or finish command is for.
ImageKind kindOf(const SimFrame& f) {
    if (f.mcmd == kGroupScene) {
        return ImageKind::DspFlash;
    }
    switch (f.subcmd) {
        case system_item::kMcu2UpgradeStart:
        case system_item::kMcu2UpgradeData:
        case system_item::kMcu2UpgradeFinish:
            return ImageKind::Bootloader;
        default:
            return ImageKind::Mcu;
    }
}

// The MCU payload travels from its end: the first block holds the last (size mod 32) bytes.
std::size_t firstMcuOffset(std::size_t size) {
    const std::size_t first = size % kMcuBlockBytes == 0 ? kMcuBlockBytes : size % kMcuBlockBytes;
    return size - std::min(first, size);
}

void enter(SimState& s, const SimFrame& f, SimReplies& out) {
    const SimUpgradeOptions& o = s.upgradeOptions;
    if (o.silentEnter) {
        return;
    }
    s.upgrade.mode = SimUpgradeMode::Entered;
    s.upgrade.bootloaderMode = f.subcmd == system_item::kMcu2UpgradeEnter;
    ackReady(f, out);
    // The controller's upgrade mode is a device of its own on the bus; the bootloader's
    // upgrade runs inside the application and stays, and a unit that refuses its handshake
    // is not running its application, so it is in that mode already.
    if (!s.upgrade.bootloaderMode && !s.identity.refuseHandshake) {
        s.bus.leave = o.neverReturns ? std::nullopt : std::optional(o.reenumerationDelay);
    }
}

void start(SimState& s, const SimFrame& f, SimReplies& out) {
    const SimUpgradeOptions& o = s.upgradeOptions;
    SimUpgrade& u = s.upgrade;
    const ImageKind kind = kindOf(f);
    const std::size_t size =
        f.payload.size() >= 4 ? readBigEndian32(std::span(f.payload).first<4>()) : 0;
    const bool fits = size > 0 && size <= kMaxSingleImageSize;
    if (u.mode != SimUpgradeMode::Entered || u.bootloaderMode != (kind == ImageKind::Bootloader) ||
        !fits) {
        ackNotReady(f, out);
        return;
    }
    u.mode = SimUpgradeMode::Receiving;
    u.kind = kind;
    u.expectedSize = size;
    u.received.assign(size, 0);
    u.nextOffset = kind == ImageKind::DspFlash ? 0 : firstMcuOffset(size);
    u.covered = false;
    u.blocks = 0;
    u.badBlocks = 0;
    u.notReadyLeft = 0;
    if (o.silentStart) {
        return;
    }
    if (o.startAckDelay.count() > 0) {
        s.bus.later.push_back({simAck(f, kStatusReady), o.startAckDelay});
    } else {
        ackReady(f, out);
    }
}

// Answers a block the unit took or refused, with the faults planned for it.
void answerBlock(SimState& s, const SimFrame& f, SimReplies& out, bool taken) {
    const SimUpgradeOptions& o = s.upgradeOptions;
    SimUpgrade& u = s.upgrade;
    if (!taken) {
        ++u.badBlocks;
        ackNotReady(f, out);
        return;
    }
    if (u.blocks == o.loseAckAtBlock) {
        return;
    }
    if (u.blocks == o.notReadyAtBlock) {
        ackNotReady(f, out);
        if (o.notReadyForGood) {
            // The unit keeps saying it is busy, now and then, for a long while.
            for (int i = 1; i <= 12; ++i) {
                s.bus.later.push_back({simAck(f, kStatusNotReady), std::chrono::seconds(5 * i)});
            }
        } else {
            s.bus.later.push_back({simAck(f, kStatusReady), o.notReadyFor});
        }
        return;
    }
    ackReady(f, out);
}

// Counts the block and says whether the unit is pulled out as it arrives.
bool arrives(SimState& s) {
    ++s.upgrade.blocks;
    if (s.upgrade.blocks == s.upgradeOptions.unplugAtBlock) {
        s.bus.pullOut = true;
        return false;
    }
    return true;
}

// offset (4), then 32 bytes; the first block's bytes past the payload's end must be zero.
void mcuBlock(SimState& s, const SimFrame& f, SimReplies& out) {
    SimUpgrade& u = s.upgrade;
    const ImageKind kind = kindOf(f);
    if (u.mode != SimUpgradeMode::Receiving || u.kind != kind) {
        ackNotReady(f, out);
        return;
    }
    if (!arrives(s)) {
        return;
    }
    bool taken = f.payload.size() == 4 + kMcuBlockBytes && !u.covered;
    if (taken) {
        const std::size_t offset = readBigEndian32(std::span(f.payload).first<4>());
        const std::size_t length =
            std::min(kMcuBlockBytes, u.expectedSize - std::min(offset, u.expectedSize));
        const auto data = std::span(f.payload).subspan(4);
        taken = offset == u.nextOffset &&
                std::all_of(data.begin() + static_cast<long>(length), data.end(),
                            [](std::uint8_t b) { return b == 0; });
        if (taken) {
            std::copy_n(data.begin(), length, u.received.begin() + static_cast<long>(offset));
            u.covered = offset == 0;
            u.nextOffset = offset >= kMcuBlockBytes ? offset - kMcuBlockBytes : 0;
        }
    }
    answerBlock(s, f, out, taken);
}

// offset (4), n (1), n bytes, n at most 50.
void flashBlock(SimState& s, const SimFrame& f, SimReplies& out) {
    SimUpgrade& u = s.upgrade;
    if (u.mode != SimUpgradeMode::Receiving || u.kind != ImageKind::DspFlash) {
        ackNotReady(f, out);
        return;
    }
    if (!arrives(s)) {
        return;
    }
    bool taken = false;
    if (f.payload.size() >= 5) {
        const std::size_t offset = readBigEndian32(std::span(f.payload).first<4>());
        const std::size_t n = f.payload[4];
        taken = n > 0 && n <= kFlashBlockBytes && f.payload.size() == 5 + n &&
                offset == u.nextOffset && offset + n <= u.expectedSize;
        if (taken) {
            std::copy_n(f.payload.begin() + 5, n, u.received.begin() + static_cast<long>(offset));
            u.nextOffset = offset + n;
            u.covered = u.nextOffset == u.expectedSize;
        }
    }
    answerBlock(s, f, out, taken);
}

void restart(SimState& s) {
    s.upgrade.mode = SimUpgradeMode::Off;
    s.upgrade.received = {};
    s.pcConnected = false;
    ++s.upgrade.reboots;
    s.bus.leave = std::optional(s.upgradeOptions.restartDelay);
}

// The new firmware takes over: its version is what the unit reports from now on.
void install(SimState& s) {
    const SimUpgrade& u = s.upgrade;
    const auto version = simFirmwareVersion(u.received);
    if (!version) {
        return;
    }
    switch (u.kind) {
        case ImageKind::Mcu:
            s.identity.masterVersion = (*version)[0];
            s.identity.slaveVersion = (*version)[1];
            // Sound controller firmware cures a unit that refused its handshake.
            s.identity.refuseHandshake = false;
            break;
        case ImageKind::DspFlash:
            s.identity.flashVersion = *version;
            break;
        case ImageKind::Bootloader:
            s.identity.bootloaderVersion = (*version)[0];
            break;
        case ImageKind::None:
            break;
    }
}

void finish(SimState& s, const SimFrame& f, SimReplies& out) {
    SimUpgrade& u = s.upgrade;
    const ImageKind kind = kindOf(f);
    if (u.mode != SimUpgradeMode::Receiving || u.kind != kind) {
        ackNotReady(f, out);
        return;
    }
    u.lastKind = kind;
    u.lastComplete = u.covered && u.badBlocks == 0;
    u.lastDigest = firmwareDigest(u.received);
    u.lastSize = u.expectedSize;
    ++u.finishedTransfers;
    if (u.lastComplete) {
        install(s);
    }
    ackReady(f, out);
    switch (kind) {
        case ImageKind::Mcu:
            // The controller restarts into its new firmware by itself.
            restart(s);
            break;
        case ImageKind::Bootloader:
            u.mode = SimUpgradeMode::Off;
            u.received = {};
            break;
        case ImageKind::DspFlash:
        case ImageKind::None:
            u.mode = SimUpgradeMode::AwaitingReboot;
            break;
    }
}

void reboot(SimState& s, const SimFrame& f, SimReplies& out) {
    ackReady(f, out);
    restart(s);
}

constexpr SimHandlerEntry kUpgradeHandlers[] = {
    {kGroupSystem, system_item::kMcuUpgradeEnter, kOpWrite, enter},
    {kGroupSystem, system_item::kMcu2UpgradeEnter, kOpWrite, enter},
    {kGroupSystem, system_item::kMcuUpgradeStart, kOpWrite, start},
    {kGroupSystem, system_item::kMcu2UpgradeStart, kOpWrite, start},
    {kGroupScene, scene_item::kFlashUpgradeStart, kOpWrite, start},
    {kGroupSystem, system_item::kMcuUpgradeData, kOpWrite, mcuBlock},
    {kGroupSystem, system_item::kMcu2UpgradeData, kOpWrite, mcuBlock},
    {kGroupScene, scene_item::kFlashUpgradeData, kOpWrite, flashBlock},
    {kGroupSystem, system_item::kMcuUpgradeFinish, kOpWrite, finish},
    {kGroupSystem, system_item::kMcu2UpgradeFinish, kOpWrite, finish},
    {kGroupScene, scene_item::kFlashUpgradeFinish, kOpWrite, finish},
    {kGroupSystem, system_item::kMcuReboot, kOpWrite, reboot},
};

}  // namespace

std::span<const SimHandlerEntry> simUpgradeHandlers() {
    return kUpgradeHandlers;
}

}  // namespace oberin::sim
