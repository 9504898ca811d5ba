// The firmware upgrade exchange of DspDevice: entering the upgrade mode, finding the unit again,
// the start, one block per acknowledgement, the finish and the controller's restart.
#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>

#include "common/debug_log.h"
#include "device/dsp_device.h"
#include "device/report_dump.h"
#include "upgrade/image_checksum.h"

namespace oberin {
namespace {

// The commands of each part: entering its upgrade mode, start, data block, finish.
struct UpgradeCommands {
    std::uint8_t enterItem;  // group 3
    std::uint8_t group;      // of start, data and finish
    std::uint8_t startItem;
    std::uint8_t dataItem;
    std::uint8_t finishItem;
};

constexpr UpgradeCommands commandsFor(ImageKind kind) {
    switch (kind) {
        case ImageKind::Bootloader:
            return {system_item::kMcu2UpgradeEnter, kGroupSystem, system_item::kMcu2UpgradeStart,
                    system_item::kMcu2UpgradeData, system_item::kMcu2UpgradeFinish};
        case ImageKind::DspFlash:
            return {system_item::kMcuUpgradeEnter, kGroupScene, scene_item::kFlashUpgradeStart,
                    scene_item::kFlashUpgradeData, scene_item::kFlashUpgradeFinish};
        case ImageKind::Mcu:
        case ImageKind::None:
            break;
    }
    return {system_item::kMcuUpgradeEnter, kGroupSystem, system_item::kMcuUpgradeStart,
            system_item::kMcuUpgradeData, system_item::kMcuUpgradeFinish};
}

}  // namespace

DspResult DspDevice::MCU_Reboot_Ctrl() {
    OLOG("MCU_Reboot_Ctrl\n");
    return deliver(kGroupSystem, system_item::kMcuReboot, kOpWrite, {}, Delivery::Synchronous);
}

UpgradeStartResult DspDevice::abandonUpgrade(UpgradeStartResult result) {
    upgradeImage_ = {};
    upgrade_.kind.store(ImageKind::None);
    upgrade_.state.store(UpgradeState::Idle);
    return result;
}

UpgradeStartResult DspDevice::UpgradeStart(const std::filesystem::path& path) {
    const ImageKindRule* rule = recognizeImageKind(path);
    if (rule == nullptr) {
        return abandonUpgrade(UpgradeStartResult::Invalid);
    }
    flashPosition_ = 0;
    mcuRemaining_ = 0;
    upgrade_.blockNotReady.store(false);
    // Every parser is told whether a unit is open; a merged image is checked before that is
    // looked at, since nothing may be sent without a unit either way.
    ImageLoad load = rule->parser(path, ImageCheckContext{IsOpen(), expectedModel()});
    if (load.result != ImageLoadResult::Loaded) {
        return abandonUpgrade(static_cast<UpgradeStartResult>(load.result));
    }
    if (!IsOpen()) {
        return abandonUpgrade(UpgradeStartResult::UnitNotFound);
    }
    if (!transport_->simulated() && carriesTestFirmware(load.image)) {
        OLOG("a test image of the simulated unit is never sent to a real unit\n");
        return abandonUpgrade(UpgradeStartResult::Invalid);
    }
    upgradeImage_ = std::move(load.image);
    const ImageKind kind = rule->kind;
    const bool mcuPart = kind != ImageKind::DspFlash;
    if ((mcuPart && !upgradeImage_.mcu) || (!mcuPart && !upgradeImage_.flash)) {
        return abandonUpgrade(UpgradeStartResult::Invalid);
    }
    upgrade_.kind.store(kind);
    // Every kind waits for the unit to acknowledge its upgrade mode before anything more is sent.
    upgrade_.state.store(UpgradeState::Parsed);
    const UpgradeCommands commands = commandsFor(kind);
    deliver(kGroupSystem, commands.enterItem, kOpWrite, {}, Delivery::Synchronous);
    if (upgrade_.state.load() != UpgradeState::ModeEntered) {
        OLOG("upgrade mode not acknowledged\n");
        return abandonUpgrade(UpgradeStartResult::NotAcknowledged);
    }
    // A unit that was running its application re-enumerates in its upgrade mode; its bootloader
    // upgrade runs in the application and does not.
    if (handshakeAccepted() && kind != ImageKind::Bootloader && !reconnectAfterUpgradeMode()) {
        return abandonUpgrade(UpgradeStartResult::UnitNotFound);
    }
    identity_.bootloaderVersion.store(0);
    {
        // Nothing from before the start may be taken for its acknowledgement.
        std::lock_guard lock(exchangeMutex_);
        parser_ = FrameParser{};
    }
    const ImagePart& part = mcuPart ? *upgradeImage_.mcu : *upgradeImage_.flash;
    if (mcuPart) {
        mcuRemaining_ = static_cast<int>(part.payload.size());
    }
    ackWaitStart_ = clock_.now();
    deliver(commands.group, commands.startItem, kOpWrite, part.startBytes, Delivery::Synchronous);
    if (upgrade_.state.load() == UpgradeState::Failed) {
        return abandonUpgrade(UpgradeStartResult::NotAcknowledged);
    }
    // Without an acknowledgement yet the state is still ModeEntered and the steps wait for a
    // late one.
    return UpgradeStartResult::Ready;
}

bool DspDevice::reconnectAfterUpgradeMode() {
    CloseHIDDevice(false);
    clock_.sleepFor(std::chrono::milliseconds(kUpgradeReconnectWaitMs));
    for (int attempt = 0; attempt < kUpgradeReconnectAttempts; ++attempt) {
        OpenHIDDevice();
        if (IsOpen()) {
            return true;
        }
        clock_.sleepFor(std::chrono::milliseconds(kUpgradeReconnectRetryMs));
    }
    OLOG("device not found again in its upgrade mode\n");
    return false;
}

std::uint8_t DspDevice::UpgradeStep() {
    switch (upgrade_.state.load()) {
        case UpgradeState::ReadyForBlock:
            sendUpgradeBlock();
            break;
        case UpgradeState::ModeEntered:
        case UpgradeState::BlockSent:
            awaitUpgradeAck();
            break;
        case UpgradeState::FinishSent:
        case UpgradeState::Failed:
            return endUpgrade();
        case UpgradeState::Idle:
        case UpgradeState::Parsed:
            return kUpgradeFailed;
    }
    return upgradeProgress();
}

void DspDevice::sendUpgradeBlock() {
    if (!IsOpen()) {
        upgrade_.state.store(UpgradeState::Failed);
        return;
    }
    const bool mcuPart = upgrade_.kind.load() != ImageKind::DspFlash;
    const bool done = mcuPart
                          ? mcuRemaining_ == 0
                          : flashPosition_ == static_cast<int>(upgradeImage_.flash->payload.size());
    if (done) {
        const UpgradeCommands commands = commandsFor(upgrade_.kind.load());
        const DspResult sent = SendCtrlCommand(commands.group, commands.finishItem, kOpWrite, {});
        upgrade_.state.store(sent == DspResult::Ok ? UpgradeState::FinishSent
                                                   : UpgradeState::Failed);
        debug_log::logTimeStamp();
        OLOG(!mcuPart                                        ? "upgrade dsp finished!\n"
             : upgrade_.kind.load() == ImageKind::Bootloader ? "upgrade mcu bootloader finished!\n"
                                                             : "upgrade mcu finished!\n");
        return;
    }
    if (mcuPart) {
        sendMcuBlock();
    } else {
        sendFlashBlock();
    }
    // The block is in flight: read its acknowledgement in the same step.
    if (upgrade_.state.load() == UpgradeState::BlockSent) {
        awaitUpgradeAck();
    }
}

void DspDevice::sendMcuBlock() {
    const auto& payload = upgradeImage_.mcu->payload;
    const auto size = static_cast<int>(payload.size());
    constexpr int kBlock = static_cast<int>(kMcuBlockBytes);
    // From the end towards the start: the first block carries the last (size mod 32) bytes.
    const int length = mcuRemaining_ == size && size % kBlock != 0 ? size % kBlock : kBlock;
    const int offset = mcuRemaining_ - length;
    std::array<std::uint8_t, 4 + kMcuBlockBytes> block{};
    std::ranges::copy(encodeBigEndian32(static_cast<std::uint32_t>(offset)), block.begin());
    std::copy_n(payload.begin() + offset, length, block.begin() + 4);
    if (sendUpgradeData(block)) {
        mcuRemaining_ = offset;
    }
}

void DspDevice::sendFlashBlock() {
    const auto& payload = upgradeImage_.flash->payload;
    const auto size = static_cast<int>(payload.size());
    const int length = std::min(static_cast<int>(kFlashBlockBytes), size - flashPosition_);
    const int offset = flashPosition_;
    std::array<std::uint8_t, 5 + kFlashBlockBytes> block{};
    std::ranges::copy(encodeBigEndian32(static_cast<std::uint32_t>(offset)), block.begin());
    block[4] = static_cast<std::uint8_t>(length);
    std::copy_n(payload.begin() + offset, length, block.begin() + 5);
    debug_log::logTimeStamp();
    OLOG("Total file len %ld; current read pos: %ld;  has read len %ld.\n", static_cast<long>(size),
         static_cast<long>(length), static_cast<long>(offset + length));
    if (sendUpgradeData(std::span(block).first(5 + static_cast<std::size_t>(length)))) {
        flashPosition_ = offset + length;
    }
}

bool DspDevice::sendUpgradeData(std::span<const std::uint8_t> block) {
    upgrade_.state.store(UpgradeState::BlockSent);
    upgrade_.blockNotReady.store(false);
    ackWaitStart_ = clock_.now();
    const UpgradeCommands commands = commandsFor(upgrade_.kind.load());
    if (SendCtrlCommand(commands.group, commands.dataItem, kOpWrite, block) != DspResult::Ok) {
        upgrade_.state.store(UpgradeState::Failed);
        return false;
    }
    return true;
}

void DspDevice::awaitUpgradeAck() {
    if (!IsOpen()) {
        upgrade_.state.store(UpgradeState::Failed);
        return;
    }
    const UpgradeState waiting = upgrade_.state.load();
    const auto deadline = ackWaitStart_ + std::chrono::milliseconds(kUpgradeAckPatienceMs);
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - clock_.now());
    if (left.count() > 0) {
        debug_log::logTimeStamp();
        OLOG("begain to read data...\n");
        const DspResult read =
            ReadHIDData(static_cast<int>(std::min<long long>(left.count(), kReadTimeoutMs)));
        debug_log::logTimeStamp();
        if (read == DspResult::NotOpen) {
            OLOG("read data error! %d\n", EIO);
            upgrade_.state.store(UpgradeState::Failed);
            return;
        }
        if (read == DspResult::NoAnswer) {
            OLOG("read data error! %d\n", ETIMEDOUT);
        } else {
            OLOG("has send out %d dtata... \n", lastReadCount());
        }
    }
    // Still waiting once the patience is used up: silence, or a unit that keeps saying
    // NOT_READY, ends the transfer instead of holding it for ever.
    if (upgrade_.state.load() == waiting && clock_.now() >= deadline) {
        OLOG("no acknowledgement within %d ms: upgrade failed\n", kUpgradeAckPatienceMs);
        upgrade_.state.store(UpgradeState::Failed);
    }
}

std::uint8_t DspDevice::endUpgrade() {
    const bool finished = upgrade_.state.load() == UpgradeState::FinishSent;
    if (upgrade_.kind.load() == ImageKind::DspFlash) {
        // The controller restarts after every DSP transfer that started, good or not.
        MCU_Reboot_Ctrl();
    }
    abandonUpgrade(UpgradeStartResult::Ready);
    return finished ? kUpgradeFinished : kUpgradeFailed;
}

std::uint8_t DspDevice::upgradeProgress() const {
    if (upgrade_.kind.load() == ImageKind::DspFlash) {
        const auto size = static_cast<long long>(upgradeImage_.flash->payload.size());
        return static_cast<std::uint8_t>(size == 0 ? 100 : flashPosition_ * 100LL / size);
    }
    const auto size = static_cast<long long>(upgradeImage_.mcu->payload.size());
    return static_cast<std::uint8_t>(size == 0 ? 100 : (size - mcuRemaining_) * 100LL / size);
}

}  // namespace oberin
