#pragma once

#include <QString>
#include <atomic>
#include <functional>
#include <thread>

#include "dialogs/upgrade_transfer.h"
#include "ui/skin_dialog.h"

namespace oberin {

class DspDevice;
class WindowMessageEvent;

// The forced update: the controller's image, then the DSP's, each followed by the unit's
// restart, then optionally a factory reset. Every restart ends with the unit connected again,
// and the application then calls `Continue`, which takes the next phase. The window's result is
// 1 when the whole sequence came to its end, so the application reads the unit back.
class CForceUpdateWnd : public ui::SkinDialog {
    Q_OBJECT

public:
    enum class Phase { Idle = 0, Mcu = 1, Flash = 2, FactoryReset = 3 };

    // An empty path is neither shown nor transferred.
    CForceUpdateWnd(QWidget* owner, DspDevice& device, const QString& flashPath,
                    const QString& mcuPath);
    // Waits for a transfer in progress: it ends by itself, at the latest when the unit is closed.
    ~CForceUpdateWnd() override;

    // "update_btn": the controller's transfer from the idle phase, the DSP's after it; nothing
    // happens without a unit or while a thread runs.
    void BeginUpdate();
    // The unit is connected again after its restart.
    void Continue();
    Phase phase() const { return phase_; }
    bool finishedFlag() const { return finished_; }
    bool threadRunning() const { return running_.load(); }
    // Closing after the whole sequence gives 1, whichever button closed it.
    void done(int result) override;

signals:
    // A transfer or the factory reset ended, however: the unit restarts or has gone, so the
    // application closes it and waits for it to come back.
    void transferEnded();

protected:
    void onMessage(const WindowMessageEvent& m) override;

private:
    void setButtonsEnabled(bool on);
    void startThread(std::function<int()> work);
    void joinThread();

    DspDevice& device_;
    QString mcuPath_;
    QString flashPath_;
    Phase phase_ = Phase::Idle;
    bool finished_ = false;
    bool failed_ = false;  // the last step failed; the sequence does not go on by itself
    std::atomic<bool> running_{false};
    std::thread thread_;
};

}  // namespace oberin
