#include "dialogs/upgrade_transfer.h"

#include "device/dsp_device.h"
#include "ui/window_message.h"
#include "upgrade/firmware_transfer.h"

namespace oberin {

int transferImage(DspDevice& device, const std::filesystem::path& path, QObject* window,
                  int startedMessage) {
    FirmwareTransfer transfer(device);
    if (transfer.UpgradeStart(path) != UpgradeStartResult::Ready) {
        return msg::kUpgradeLoadFailed;
    }
    if (startedMessage != 0) {
        postWindowMessage(window, startedMessage);
    }
    std::uint8_t step = 0;
    while ((step = transfer.UpgradeStep()) <= 100) {
        postWindowMessage(window, msg::kUpgradeProgress, step);
    }
    return step == kUpgradeFailed ? msg::kUpgradeFailed : msg::kUpgradeFinished;
}

}  // namespace oberin
