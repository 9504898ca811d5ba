/*
 * Runs one firmware upgrade of a unit over its device link, as a state machine kept in the
 * device's shared upgrade status. UpgradeStart checks the image, enters the upgrade mode,
 * reconnects when the unit re-enumerates and sends the start command. The caller then calls
 * UpgradeStep repeatedly; each call sends one block or reads the acknowledgement it waits for. The
 * device's decoders move the shared state while reads and synchronous deliveries run, so the state
 * is loaded again after each send or read. MCU payloads go out from their end towards offset zero
 * and DSP flash payloads from offset zero upwards.
 */
#include "upgrade/firmware_transfer.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>

#include "common/debug_log.h"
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

// The bootloader uses the second MCU's items in the system group. DSP flash enters through the
// MCU's enter item but sends start, data and finish in the scene group. Mcu and None both fall
// through to the MCU's own items.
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

DspResult FirmwareTransfer::MCU_Reboot_Ctrl() {
    OLOG("MCU_Reboot_Ctrl\n");
    // A write of the reboot item with no data; its DspResult is passed back unchanged.
    return device_.deliver(kGroupSystem, system_item::kMcuReboot, kOpWrite, {},
                           Delivery::Synchronous);
}

UpgradeStartResult FirmwareTransfer::abandon(UpgradeStartResult result) {
    // Hands back the given result so that each failure path ends in a single return. end also
    // calls it to clear the transfer after it finishes or fails.
    image_ = {};
    status().kind.store(ImageKind::None);
    status().state.store(UpgradeState::Idle);
    return result;
}

UpgradeStartResult FirmwareTransfer::UpgradeStart(const std::filesystem::path& path) {
    // The kind comes from the file name alone; an unknown name fails before the counters or the
    // not-ready flag are touched.
    const ImageKindRule* rule = recognizeImageKind(path);
    if (rule == nullptr) {
        return abandon(UpgradeStartResult::Invalid);
    }
    flashPosition_ = 0;
    mcuRemaining_ = 0;
    status().blockNotReady.store(false);
    // Every parser is told whether a unit is open; a merged image is checked before that is
    // looked at, since nothing may be sent without a unit either way.
    ImageLoad load =
        rule->parser(path, ImageCheckContext{device_.IsOpen(), device_.expectedModel()});
    if (load.result != ImageLoadResult::Loaded) {
        return abandon(static_cast<UpgradeStartResult>(load.result));
    }
    if (!device_.IsOpen()) {
        return abandon(UpgradeStartResult::UnitNotFound);
    }
    // Only a real link refuses an image that carries the test mark; the simulated link accepts it.
    if (!device_.simulatedLink() && carriesTestFirmware(load.image)) {
        OLOG("a test image of the simulated unit is never sent to a real unit\n");
        return abandon(UpgradeStartResult::Invalid);
    }
    image_ = std::move(load.image);
    const ImageKind kind = rule->kind;
    // Mcu and Bootloader send the MCU part. DspFlash sends only the flash part, a merged image
    // included. The part of the kind must be present.
    const bool mcuPart = kind != ImageKind::DspFlash;
    if ((mcuPart && !image_.mcu) || (!mcuPart && !image_.flash)) {
        return abandon(UpgradeStartResult::Invalid);
    }
    status().kind.store(kind);
    // Every kind waits for the unit to acknowledge its upgrade mode before anything more is sent.
    status().state.store(UpgradeState::Parsed);
    const UpgradeCommands commands = commandsFor(kind);
    // Parsed was stored before this synchronous command so that the acknowledgement decoded during
    // the delivery can move it to ModeEntered. Any other state afterwards, Parsed included, means
    // the mode was not acknowledged.
    device_.deliver(kGroupSystem, commands.enterItem, kOpWrite, {}, Delivery::Synchronous);
    if (status().state.load() != UpgradeState::ModeEntered) {
        OLOG("upgrade mode not acknowledged\n");
        return abandon(UpgradeStartResult::NotAcknowledged);
    }
    // A unit that was running its application re-enumerates in its upgrade mode; its bootloader
    // upgrade runs in the application and does not.
    if (device_.handshakeAccepted() && kind != ImageKind::Bootloader &&
        !reconnectAfterUpgradeMode()) {
        return abandon(UpgradeStartResult::UnitNotFound);
    }
    device_.forgetBootloaderVersion();
    // Nothing from before the start may be taken for its acknowledgement.
    device_.discardReceived();
    const ImagePart& part = mcuPart ? *image_.mcu : *image_.flash;
    if (mcuPart) {
        // Only MCU parts count down; sendBlock treats zero remaining as done.
        mcuRemaining_ = static_cast<int>(part.payload.size());
    }
    // The wait is timed from just before the start command, so a later awaitAck gives up
    // kUpgradeAckPatienceMs after it.
    ackWaitStart_ = device_.clock().now();
    device_.deliver(commands.group, commands.startItem, kOpWrite, part.startBytes,
                    Delivery::Synchronous);
    // A refused start shows as Failed once the synchronous delivery has returned.
    if (status().state.load() == UpgradeState::Failed) {
        return abandon(UpgradeStartResult::NotAcknowledged);
    }
    // Without an acknowledgement yet the state is still ModeEntered and the steps wait for a
    // late one.
    return UpgradeStartResult::Ready;
}

// With the header's values this waits 8000 ms, then makes at most ten tries, each followed by a
// 500 ms pause, so it gives up after about 13 s.
bool FirmwareTransfer::reconnectAfterUpgradeMode() {
    device_.CloseHIDDevice(false);
    device_.clock().sleepFor(std::chrono::milliseconds(kUpgradeReconnectWaitMs));
    for (int attempt = 0; attempt < kUpgradeReconnectAttempts; ++attempt) {
        device_.OpenHIDDevice();
        if (device_.IsOpen()) {
            return true;
        }
        device_.clock().sleepFor(std::chrono::milliseconds(kUpgradeReconnectRetryMs));
    }
    OLOG("device not found again in its upgrade mode\n");
    return false;
}

std::uint8_t FirmwareTransfer::UpgradeStep() {
    // Idle and Parsed mean that no transfer runs, so this returns kUpgradeFailed without touching
    // anything. After a send or a read it returns the percentage, which can reach 100 before the
    // finish is sent; the step after the finish reports the end.
    switch (status().state.load()) {
        case UpgradeState::ReadyForBlock:
            sendBlock();
            break;
        case UpgradeState::ModeEntered:
        case UpgradeState::BlockSent:
            awaitAck();
            break;
        case UpgradeState::FinishSent:
        case UpgradeState::Failed:
            return end();
        case UpgradeState::Idle:
        case UpgradeState::Parsed:
            return kUpgradeFailed;
    }
    return progress();
}

void FirmwareTransfer::sendBlock() {
    // A closed link fails the transfer instead of sending.
    if (!device_.IsOpen()) {
        status().state.store(UpgradeState::Failed);
        return;
    }
    const bool mcuPart = status().kind.load() != ImageKind::DspFlash;
    const bool done = mcuPart ? mcuRemaining_ == 0
                              : flashPosition_ == static_cast<int>(image_.flash->payload.size());
    if (done) {
        const UpgradeCommands commands = commandsFor(status().kind.load());
        // FinishSent only records that the finish went out; the next UpgradeStep ends the transfer
        // from it.
        const DspResult sent =
            device_.SendCtrlCommand(commands.group, commands.finishItem, kOpWrite, {});
        status().state.store(sent == DspResult::Ok ? UpgradeState::FinishSent
                                                   : UpgradeState::Failed);
        debug_log::logTimeStamp();
        OLOG(!mcuPart                                        ? "upgrade dsp finished!\n"
             : status().kind.load() == ImageKind::Bootloader ? "upgrade mcu bootloader finished!\n"
                                                             : "upgrade mcu finished!\n");
        return;
    }
    if (mcuPart) {
        sendMcuBlock();
    } else {
        sendFlashBlock();
    }
    // The block is in flight: read its acknowledgement in the same step.
    if (status().state.load() == UpgradeState::BlockSent) {
        awaitAck();
    }
}

void FirmwareTransfer::sendMcuBlock() {
    const auto& payload = image_.mcu->payload;
    const auto size = static_cast<int>(payload.size());
    constexpr int kBlock = static_cast<int>(kMcuBlockBytes);
    // From the end towards the start: the first block carries the last (size mod 32) bytes.
    const int length = mcuRemaining_ == size && size % kBlock != 0 ? size % kBlock : kBlock;
    const int offset = mcuRemaining_ - length;
    // Zero-initialised, so a short block is padded to the full array, and the full array is sent.
    std::array<std::uint8_t, 4 + kMcuBlockBytes> block{};
    std::ranges::copy(encodeBigEndian32(static_cast<std::uint32_t>(offset)), block.begin());
    std::copy_n(payload.begin() + offset, length, block.begin() + 4);
    if (sendData(block)) {
        // The counter moves back only when the command went out; after a failed send the state is
        // Failed.
        mcuRemaining_ = offset;
    }
}

void FirmwareTransfer::sendFlashBlock() {
    const auto& payload = image_.flash->payload;
    const auto size = static_cast<int>(payload.size());
    // The last block takes what is left; for example, with 128-byte blocks a 1000-byte payload
    // ends with 104 bytes at offset 896.
    const int length = std::min(static_cast<int>(kFlashBlockBytes), size - flashPosition_);
    const int offset = flashPosition_;
    std::array<std::uint8_t, 5 + kFlashBlockBytes> block{};
    std::ranges::copy(encodeBigEndian32(static_cast<std::uint32_t>(offset)), block.begin());
    // The length travels in one byte after the offset. Only these five bytes plus the payload
    // bytes are sent.
    block[4] = static_cast<std::uint8_t>(length);
    std::copy_n(payload.begin() + offset, length, block.begin() + 5);
    debug_log::logTimeStamp();
    OLOG("Total file len %ld; current read pos: %ld;  has read len %ld.\n", static_cast<long>(size),
         static_cast<long>(length), static_cast<long>(offset + length));
    if (sendData(std::span(block).first(5 + static_cast<std::size_t>(length)))) {
        flashPosition_ = offset + length;
    }
}

bool FirmwareTransfer::sendData(std::span<const std::uint8_t> block) {
    // The state and timer are set before the command goes out, so awaitAck times this block from
    // its send. Clearing the not-ready flag stops the previous block's flag from carrying over.
    status().state.store(UpgradeState::BlockSent);
    status().blockNotReady.store(false);
    ackWaitStart_ = device_.clock().now();
    const UpgradeCommands commands = commandsFor(status().kind.load());
    if (device_.SendCtrlCommand(commands.group, commands.dataItem, kOpWrite, block) !=
        DspResult::Ok) {
        status().state.store(UpgradeState::Failed);
        return false;
    }
    return true;
}

void FirmwareTransfer::awaitAck() {
    if (!device_.IsOpen()) {
        status().state.store(UpgradeState::Failed);
        return;
    }
    // The state is kept on entry so the check below can tell whether an acknowledgement read
    // meanwhile moved it. Each read waits at most the lesser of kReadTimeoutMs and what is left of
    // the patience.
    const UpgradeState waiting = status().state.load();
    const auto deadline = ackWaitStart_ + std::chrono::milliseconds(kUpgradeAckPatienceMs);
    const auto left =
        std::chrono::ceil<std::chrono::milliseconds>(deadline - device_.clock().now());
    // Once the deadline has passed no read is made; only the give-up check runs.
    if (left.count() > 0) {
        debug_log::logTimeStamp();
        OLOG("begain to read data...\n");
        const DspResult read = device_.ReadHIDData(
            static_cast<int>(std::min<long long>(left.count(), kReadTimeoutMs)));
        debug_log::logTimeStamp();
        // NotOpen fails the transfer. A time-out only logs, so the next step reads again until the
        // patience is used up.
        if (read == DspResult::NotOpen) {
            OLOG("read data error! %d\n", EIO);
            status().state.store(UpgradeState::Failed);
            return;
        }
        if (read == DspResult::NoAnswer) {
            OLOG("read data error! %d\n", ETIMEDOUT);
        } else {
            OLOG("has send out %d dtata... \n", device_.lastReadCount());
        }
    }
    // Still waiting once the patience is used up: silence, or a unit that keeps saying
    // NOT_READY, ends the transfer instead of holding it for ever.
    if (status().state.load() == waiting && device_.clock().now() >= deadline) {
        OLOG("no acknowledgement within %d ms: upgrade failed\n", kUpgradeAckPatienceMs);
        status().state.store(UpgradeState::Failed);
    }
}

std::uint8_t FirmwareTransfer::end() {
    // Taken before abandon resets the state to Idle.
    const bool finished = status().state.load() == UpgradeState::FinishSent;
    if (status().kind.load() == ImageKind::DspFlash) {
        // The controller restarts after every DSP transfer that started, good or not.
        MCU_Reboot_Ctrl();
    }
    // Used only to clear the image and status; its result is not needed.
    abandon(UpgradeStartResult::Ready);
    return finished ? kUpgradeFinished : kUpgradeFailed;
}

std::uint8_t FirmwareTransfer::progress() const {
    // The percentage of payload bytes sent, rounded down; an empty payload counts as 100. A
    // 70-byte MCU payload with 64 bytes remaining gives 6 × 100 / 70 = 8.
    if (status().kind.load() == ImageKind::DspFlash) {
        const auto size = static_cast<long long>(image_.flash->payload.size());
        return static_cast<std::uint8_t>(size == 0 ? 100 : flashPosition_ * 100LL / size);
    }
    const auto size = static_cast<long long>(image_.mcu->payload.size());
    return static_cast<std::uint8_t>(size == 0 ? 100 : (size - mcuRemaining_) * 100LL / size);
}

}  // namespace oberin
