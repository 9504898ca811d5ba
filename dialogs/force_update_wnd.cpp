#include "dialogs/force_update_wnd.h"

#include <chrono>

#include "common/debug_log.h"
#include "device/dsp_device.h"
#include "device/unit_commands.h"
#include "ui/keyed_text.h"
#include "ui/window_message.h"

namespace oberin {

using ui::NameMatch;
using ui::Notification;

namespace {

constexpr const char* kButtons[] = {"update_btn", "cancel_btn", "closebtn"};
// The unit is given a moment after its last restart before it is told to reset.
constexpr auto kFactoryResetDelay = std::chrono::milliseconds(1000);

}  // namespace

CForceUpdateWnd::CForceUpdateWnd(QWidget* owner, DspDevice& device, const QString& flashPath,
                                 const QString& mcuPath)
    : SkinDialog(QStringLiteral("XML_FORCE_UPDATE"), QStringLiteral("ForceUpdateWnd"), owner),
      device_(device),
      mcuPath_(mcuPath),
      flashPath_(flashPath) {
    closeOnClick(QStringLiteral("cancel_btn"), 0);
    routes().add({ui::notify::kClick}, NameMatch::Is, {QStringLiteral("update_btn")},
                 [this](const Notification&) { BeginUpdate(); });
    controls().setText("mcu_file", mcuPath_.toStdString());
    controls().setText("flash_file", flashPath_.toStdString());
}

CForceUpdateWnd::~CForceUpdateWnd() {
    joinThread();
}

void CForceUpdateWnd::joinThread() {
    if (thread_.joinable()) {
        thread_.join();
    }
}

void CForceUpdateWnd::done(int result) {
    SkinDialog::done(finished_ ? 1 : result);
}

void CForceUpdateWnd::startThread(std::function<int()> work) {
    joinThread();
    running_.store(true);
    thread_ = std::thread([this, work = std::move(work)] {
        const int ended = work();
        running_.store(false);
        if (ended != 0) {
            postWindowMessage(this, ended);
        }
    });
}

void CForceUpdateWnd::BeginUpdate() {
    if (!device_.IsOpen() || running_.load()) {
        return;
    }
    device_.DisableSend();
    int started = 0;
    QString path;
    if (phase_ == Phase::Idle && !mcuPath_.isEmpty()) {
        phase_ = Phase::Mcu;
        controls().setValue("mcu_progress", 0);
        controls().setValue("flash_progress", 0);
        setButtonsEnabled(false);
        controls().setText("update_tips", "${update_check_mcu}");
        started = msg::kMcuTransferStarted;
        path = mcuPath_;
    } else if (phase_ == Phase::Mcu && !flashPath_.isEmpty()) {
        phase_ = Phase::Flash;
        controls().setText("update_tips", "${update_check_flash}");
        started = msg::kFlashTransferStarted;
        path = flashPath_;
    } else {
        controls().setText("update_tips", "${update_no_file}");
        controls().setValue("mcu_progress", 0);
        controls().setValue("flash_progress", 0);
        return;
    }
    const std::filesystem::path file(path.toStdU16String());
    startThread([this, file, started] { return transferImage(device_, file, this, started); });
}

void CForceUpdateWnd::Continue() {
    if (running_.load()) {
        return;
    }
    if (failed_) {
        // Nothing more goes to a unit whose last transfer failed; the user may start again.
        failed_ = false;
        setButtonsEnabled(true);
        phase_ = Phase::Idle;
        return;
    }
    if (phase_ == Phase::Mcu && !flashPath_.isEmpty()) {
        BeginUpdate();
        return;
    }
    if (phase_ == Phase::Mcu || phase_ == Phase::Flash) {
        if (controls().checked("check_box_facotry")) {
            controls().setText("update_tips", "${update_factory}");
            OLOG("%s\n", "CForceUpdateWnd::ResetMcuFactoryDefault");
            phase_ = Phase::FactoryReset;
            startThread([this] {
                OLOG("Factory default thread start!\n");
                device_.clock().sleepFor(kFactoryResetDelay);
                const DspResult sent = UnitCommands(device_).Factory_Default_Ctrl();
                OLOG("Factory default thread end!\n");
                // An unanswered reset is not said to restart the unit; the window can be closed.
                return sent == DspResult::Ok ? msg::kFactoryResetSent : msg::kUpgradeFailed;
            });
            return;
        }
        controls().setText("update_tips", "${update_finish}");
    } else {
        finished_ = true;
        if (phase_ == Phase::FactoryReset) {
            controls().setText("update_tips", "${update_finish}");
        }
    }
    setButtonsEnabled(true);
    phase_ = Phase::Idle;
}

void CForceUpdateWnd::setButtonsEnabled(bool on) {
    for (const char* name : kButtons) {
        controls().setEnabled(name, on);
    }
}

void CForceUpdateWnd::onMessage(const WindowMessageEvent& m) {
    const bool flash = phase_ == Phase::Flash;
    switch (m.message()) {
        case msg::kUpgradeProgress: {
            const int percent = static_cast<int>(m.wparam());
            controls().setText("update_tips",
                               ui::formatKeyed(flash ? QStringLiteral("${update_progress_flash}")
                                                     : QStringLiteral("${update_progress_mcu}"),
                                               {QString::number(percent)})
                                   .toStdString());
            controls().setValue(flash ? "flash_progress" : "mcu_progress", percent);
            break;
        }
        case msg::kUpgradeFinished:
            controls().setText("update_tips",
                               flash ? "${update_reboot_flash}" : "${update_reboot_mcu}");
            emit transferEnded();
            break;
        case msg::kMcuTransferStarted:
            controls().setText("update_tips", "${update_start_mcu}");
            break;
        case msg::kFlashTransferStarted:
            controls().setText("update_tips", "${update_start_flash}");
            break;
        case msg::kFactoryResetSent:
            controls().setText("update_tips", "${update_factory_reboot}");
            emit transferEnded();
            break;
        case msg::kUpgradeFailed:
        case msg::kUpgradeLoadFailed:
            controls().setText("update_tips", m.message() == msg::kUpgradeFailed
                                                  ? "${update_fail}"
                                                  : "${load_fw_fail}");
            // The unit may never come back to continue the sequence: the window can at least be
            // closed. Upgrading again waits for the unit to be connected once more.
            controls().setEnabled("cancel_btn", true);
            controls().setEnabled("closebtn", true);
            failed_ = true;
            emit transferEnded();
            break;
        default:
            break;
    }
}

}  // namespace oberin
