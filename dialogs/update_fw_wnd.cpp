#include "dialogs/update_fw_wnd.h"

#include <QFocusEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>
#include <array>

#include "common/debug_log.h"
#include "device/dsp_device.h"
#include "ui/skin_file_dialog.h"
#include "ui/window_message.h"

namespace oberin {

using ui::NameMatch;
using ui::Notification;

namespace {

constexpr const char* kBusyControls[] = {"closebtn", "cancel_btn", "file_btn", "update_btn",
                                         "file_path_edt"};

// Only the two image names are listed.
constexpr std::array<ui::FileFilter, 1> kFirmwareFilter{
    {{"${file_filter_firmware}", "OA_AUDIO_MCU_UPG.bin OA_AUDIO_FLASH_UPG.bin"}}};

}  // namespace

std::unique_ptr<QFileDialog> makeFirmwareFileDialog(QWidget* owner) {
    return ui::makeSkinFileDialog(owner, kFirmwareFilter, QFileDialog::AcceptOpen);
}

CUpdateFwWnd::CUpdateFwWnd(QWidget* owner, DspDevice& device)
    : SkinDialog(QStringLiteral("XML_UPDATE_FW"), QStringLiteral("UpdateFwWnd"), owner),
      device_(device) {
    closeOnClick(QStringLiteral("cancel_btn"), 0);
    routes()
        .add({ui::notify::kClick}, NameMatch::Is, {QStringLiteral("file_btn")},
             [this](const Notification&) { chooseFile(); })
        .add({ui::notify::kClick}, NameMatch::Is, {QStringLiteral("update_btn")},
             [this](const Notification&) { BeginUpdate(); })
        // Return in the path field is what a typed path ends with: the same as Upgrade.
        .add({ui::notify::kReturn}, NameMatch::Is, {QStringLiteral("file_path_edt")},
             [this](const Notification&) { BeginUpdate(); });
    if (auto* edit = qobject_cast<QLineEdit*>(controls().widget("file_path_edt"))) {
        edit->installEventFilter(this);
        connect(edit, &QLineEdit::textEdited, this, [this](const QString& text) {
            path_ = text;
            clearResult();
        });
    }
}

CUpdateFwWnd::~CUpdateFwWnd() {
    joinThread();
}

void CUpdateFwWnd::joinThread() {
    if (thread_.joinable()) {
        thread_.join();
    }
}

void CUpdateFwWnd::chooseFile() {
    const QString path = chooser_ ? chooser_() : ui::chosenPath(*makeFirmwareFileDialog(this));
    if (!path.isEmpty()) {
        OLOG("Upg_GetOpenFileName %s ok\n", path.toLocal8Bit().constData());
        setPath(path);
    }
}

void CUpdateFwWnd::setPath(const QString& path) {
    path_ = path;
    controls().setText("file_path_edt", path.toStdString());
    clearResult();
}

void CUpdateFwWnd::clearResult() {
    // What the last attempt said belongs to the file it was made with.
    controls().setText("update_tips", "");
    controls().setValue("progress", 0);
}

void CUpdateFwWnd::BeginUpdate() {
    if (!device_.IsOpen() || running_.load()) {
        return;
    }
    // Without a file there is nothing to transfer: the unit is not touched, and so neither
    // restarts nor is read again.
    if (path_.trimmed().isEmpty()) {
        OLOG("CUpdateFwWnd::BeginUpdate no file\n");
        controls().setText("update_tips", "${update_no_file}");
        return;
    }
    if (!check_) {
        startTransfer();
        return;
    }
    QPointer<CUpdateFwWnd> self(this);
    check_([self] {
        // The unit may have gone, or a transfer begun, while the check ran.
        if (self && self->device_.IsOpen() && !self->running_.load()) {
            self->startTransfer();
        }
    });
}

void CUpdateFwWnd::startTransfer() {
    joinThread();
    device_.DisableSend();
    controls().setText("update_tips", "${loading_fw}");
    setControlsEnabled(false);
    running_.store(true);
    const std::filesystem::path path(path_.toStdU16String());
    thread_ = std::thread([this, path] {
        const int ended = transferImage(device_, path, this);
        running_.store(false);
        postWindowMessage(this, ended);
    });
}

void CUpdateFwWnd::setControlsEnabled(bool on) {
    for (const char* name : kBusyControls) {
        controls().setEnabled(name, on);
    }
}

void CUpdateFwWnd::onMessage(const WindowMessageEvent& m) {
    switch (m.message()) {
        case msg::kUpgradeProgress: {
            const int percent = static_cast<int>(m.wparam());
            controls().setText("update_tips", std::to_string(percent) + "%");
            controls().setValue("progress", percent);
            break;
        }
        case msg::kUpgradeFinished:
            setControlsEnabled(true);
            failed_ = false;
            controls().setText("update_tips", "${update_ok}");
            emit transferEnded();
            break;
        case msg::kUpgradeFailed:
            setControlsEnabled(true);
            failed_ = true;
            controls().setText("update_tips", "${update_fail}");
            emit transferEnded();
            break;
        case msg::kUpgradeLoadFailed:
            setControlsEnabled(true);
            failed_ = true;
            controls().setText("update_tips", "${load_fw_fail}");
            emit transferEnded();
            break;
        default:
            break;
    }
}

bool CUpdateFwWnd::eventFilter(QObject* watched, QEvent* e) {
    // Only the user's own move into the empty field asks for a file: a click (the field may
    // hold the focus already, which the window gives it on opening) or a tab into it.
    const auto* edit = qobject_cast<QLineEdit*>(watched);
    bool asked = false;
    if (e->type() == QEvent::MouseButtonPress) {
        asked = static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton;
    } else if (e->type() == QEvent::FocusIn) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(e)->reason();
        asked = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason;
    }
    if (asked && edit != nullptr && edit->text().isEmpty() && !running_.load()) {
        QTimer::singleShot(0, this, [this] { chooseFile(); });
    }
    return SkinDialog::eventFilter(watched, e);
}

}  // namespace oberin
