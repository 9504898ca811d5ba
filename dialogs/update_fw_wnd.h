#pragma once

#include <QFileDialog>
#include <QString>
#include <atomic>
#include <functional>
#include <memory>
#include <thread>

#include "dialogs/upgrade_transfer.h"
#include "ui/skin_dialog.h"

namespace oberin {

class DspDevice;
class WindowMessageEvent;

// The open-file dialog of the firmware upgrade, in the skin's look and the current language:
// it lists only the two image names.
std::unique_ptr<QFileDialog> makeFirmwareFileDialog(QWidget* owner);

// The manual firmware upgrade: the user picks one image file (the controller's or the DSP's),
// and the window transfers it on a thread of its own, showing the progress and the result in
// "update_tips". While the transfer runs every control is disabled; afterwards another upgrade
// can follow.
class CUpdateFwWnd : public ui::SkinDialog {
    Q_OBJECT

public:
    CUpdateFwWnd(QWidget* owner, DspDevice& device);
    // Waits for a transfer in progress: it ends by itself, at the latest when the unit is closed.
    ~CUpdateFwWnd() override;

    // The open-file dialog listing only the two image names; the chosen path is shown. It also
    // opens when the user clicks or tabs into the empty path field.
    void chooseFile();
    // Stands in for the open-file dialog (tests): returns the chosen path, empty for cancel.
    void setFileChooser(std::function<QString()> chooser) { chooser_ = std::move(chooser); }
    // The path the transfer takes: chosen in the file dialog, or typed into the path field. A new
    // path clears what the window said about the last one.
    void setPath(const QString& path);
    const QString& path() const { return path_; }
    // Starts the transfer of the chosen file; nothing happens without a unit, and without a file
    // the window only says so. With a check set, the transfer waits for it.
    void BeginUpdate();
    // Runs before each transfer: calls `begin` (GUI thread) when the transfer may start, or
    // never when it may not (the user declined, or a backup failed).
    using TransferCheck = std::function<void(std::function<void()> begin)>;
    void setTransferCheck(TransferCheck check) { check_ = std::move(check); }
    bool transferRunning() const { return running_.load(); }
    // The last transfer ended in "${update_fail}" or "${load_fw_fail}".
    bool lastTransferFailed() const { return failed_; }

signals:
    // A transfer ended, however: the unit restarts or has gone, so the application closes it
    // and waits for it to come back.
    void transferEnded();

protected:
    void onMessage(const WindowMessageEvent& m) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void startTransfer();
    void setControlsEnabled(bool on);
    void clearResult();
    void joinThread();

    DspDevice& device_;
    QString path_;
    std::function<QString()> chooser_;
    TransferCheck check_;
    std::atomic<bool> running_{false};
    bool failed_ = false;
    std::thread thread_;
};

}  // namespace oberin
