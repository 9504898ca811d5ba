#pragma once

#include <cstdint>
#include <filesystem>
#include <span>

#include "device/clock.h"
#include "device/dsp_device.h"
#include "device/dsp_result.h"
#include "upgrade/upgrade_image.h"

namespace oberin {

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

// One firmware transfer over a device's link: entering the upgrade mode, finding the unit again,
// the start, one block per acknowledgement, the finish and the controller's restart.
//
// The transfer runs on one thread (the upgrade thread) with sending disabled, so the device's
// worker reads none of its acknowledgements; the device's decoders move the state the
// acknowledgements change (DspDevice::upgradeStatus). Exactly one block is in flight; a block
// advances only on the unit's READY acknowledgement of it.
class FirmwareTransfer {
public:
    explicit FirmwareTransfer(DspDevice& device) : device_(device) {}

    // Checks the image (its kind from the file name), enters the unit's upgrade mode, finds the
    // unit again after it re-enumerates and starts the transfer. On any result but Ready nothing
    // stays loaded and the state is Idle.
    UpgradeStartResult UpgradeStart(const std::filesystem::path& path);
    // One step of the transfer: sends the next block (or the finish command) and reads the
    // acknowledgement it waits for. Returns the progress 0-100, then kUpgradeFinished or
    // kUpgradeFailed once, after which nothing stays loaded; kUpgradeFailed also when no transfer
    // runs. A DSP flash transfer ends with MCU_Reboot_Ctrl whether it succeeded or not.
    std::uint8_t UpgradeStep();
    // Restarts the unit's controller (synchronous, 10 s).
    DspResult MCU_Reboot_Ctrl();
    // Whether an image's payload is held (between a good UpgradeStart and the end of the
    // transfer).
    bool upgradePayloadLoaded() const { return image_.mcu || image_.flash; }

private:
    UpgradeStatus& status() const { return device_.upgradeStatus(); }
    UpgradeStartResult abandon(UpgradeStartResult result);
    bool reconnectAfterUpgradeMode();
    void sendBlock();
    void sendMcuBlock();
    void sendFlashBlock();
    // Puts one data block in flight; false (the transfer failed) when it cannot be sent.
    bool sendData(std::span<const std::uint8_t> block);
    void awaitAck();
    std::uint8_t end();
    std::uint8_t progress() const;

    DspDevice& device_;
    UpgradeImage image_;
    int flashPosition_ = 0;  // DSP payload bytes sent
    int mcuRemaining_ = 0;   // MCU payload bytes not yet sent
    Clock::time_point ackWaitStart_{};
};

}  // namespace oberin
