#include "dialogs/upgrade_transfer.h"

#include "device/dsp_device.h"
#include "ui/window_message.h"

namespace oberin {

int transferImage(DspDevice& device, const std::filesystem::path& path, QObject* window,
                  int startedMessage) {
    if (device.UpgradeStart(path) != UpgradeStartResult::Ready) {
        return msg::kUpgradeLoadFailed;
    }
    if (startedMessage != 0) {
        postWindowMessage(window, startedMessage);
    }
    std::uint8_t step = 0;
    while ((step = device.UpgradeStep()) <= 100) {
        postWindowMessage(window, msg::kUpgradeProgress, step);
    }
    return step == kUpgradeFailed ? msg::kUpgradeFailed : msg::kUpgradeFinished;
}

}  // namespace oberin
