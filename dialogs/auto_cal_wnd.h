#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "device/calibration_codes.h"
#include "device/unit_events.h"
#include "response/calibration_results.h"
#include "transfer/auto_cal_thread.h"
#include "ui/skin_dialog.h"
#include "ui/window_message.h"

namespace oberin {

class Clock;
class DspDevice;
struct SceneProfile;
class UIEqualizerAc;
class WindowMessageEvent;

// The room calibration window. The installer chooses the output channels, the corrections and
// the target curve and starts the unit's run; AutoCalThread polls the unit while the window
// shows its steps in the order of the run, its progress, and the measured responses and proposed
// corrections as they arrive. A finished result is applied or discarded on the unit; closing
// without either asks (apply, discard, or back to the window with the result kept) or discards an
// unfinished one; a running measurement must be stopped before the window closes. The result of
// the window is 1 when the unit's settings may have changed, so that the opener reads the whole
// unit back.
class CAutoCalWnd : public ui::SkinDialog {
    Q_OBJECT

public:
    // The poller's messages to the window: its progress (1268) and, beyond the unit's own
    // reports, the end of its run (the end as wparam).
    static constexpr int kMsgProgress = msg::kCalibrationProgress;
    static constexpr int kMsgRunEnded = msg::kCalibrationRunEnded;

    // Where an export goes: the CSV file's path, empty when the user chose none. The PNG of the
    // graph is written beside it.
    using ExportPathChooser = std::function<QString(QWidget* parent)>;

    // `clock` times the poll cycles. The chooser is the file dialog unless a test gives one.
    CAutoCalWnd(QWidget* owner, const SceneProfile& live, DspDevice& device, Clock& clock,
                ExportPathChooser chooser = {});
    ~CAutoCalWnd() override;

    // The run as the window sees it (GUI thread).
    std::uint16_t ircChannels() const { return mIrcCh; }
    std::uint8_t ircModel() const { return mIrcModel; }
    int ircEqMode() const { return mIrcEqMode; }
    bool running() const { return state_.running; }
    bool resultReady() const { return mIrcResultReady == 1; }
    bool resultHandled() const { return mIrcResultHandled == 1; }
    const CalibrationResults& results() const { return results_; }
    UIEqualizerAc* graph() const { return graph_; }
    QString tipsText() const;

    // Escape and the window manager's close button: as the close button.
    void reject() override;
    // The main window shows the result applied from this window.
    void resultShown();
    // Follows the unit's calibration records of `events` from now on, for as long as the
    // window lives.
    void listenTo(UnitEvents& events);

signals:
    // A result was applied on the unit with the window staying open (GUI thread); the unit's
    // settings have changed. The receiver reads them back and then calls resultShown().
    void resultApplied();

protected:
    void onMessage(const WindowMessageEvent& m) override;
    void onNotify(const ui::Notification& n) override;

private:
    void buildRoutes();
    void setUpChannels(const SceneProfile& live);
    void startOrStop();
    void stopRun();
    void applyOnUnit();
    void applyResult();
    void cancelResult();
    void closeWindow();
    void exportCurves();
    // The unit's calibration records, one handler each.
    bool takeStatus(int status);
    void onStep(const CalibrationStepReport& r);
    void onChannelReady(int status, int channel);
    void onDataReady();
    void onEnded(int status, int progress);
    void onFailed(const CalibrationFailedReport& r);
    void onDistance(const IrcDistanceReport& r);
    void onEqBand(const IrcEqReport& r);
    void onSpectrum(const IrcSpectrumReport& r);
    void onRunEnded(IrcRunEnd end);
    void runFinished(bool succeeded);
    void showCorrections();
    void showMeasured();
    void setTips(const QString& keyedText);
    // Shows the text of the run's step that `status` belongs to, never going back a step.
    void showStep(int status);
    bool checked(const QString& name);

    DspDevice& device_;
    ExportPathChooser chooser_;
    UIEqualizerAc* graph_ = nullptr;

    std::uint16_t mIrcCh = 0;
    std::uint8_t mIrcModel = kIrcModuleEq | kIrcModuleDelay | kIrcModulePhase;
    int mIrcEqMode = 0;
    int mIrcResultReady = 0;
    std::uint8_t mIrcResultHandled = 0;
    // The run's step whose text is shown, -1 before the first.
    int shownStep_ = -1;
    // The channels of the last run that was started, for the export.
    std::uint16_t runChannels_ = 0;
    std::array<std::uint8_t, CalibrationResults::kChannels> mChSelected{};
    static constexpr std::array<std::uint8_t, CalibrationResults::kChannels> kNoneShown{};
    bool mShowEq = true;
    bool mShowSpk = true;
    CalibrationResults results_;

    IrcRunState state_;
    std::unique_ptr<AutoCalThread> thread_;
    std::vector<Subscription> reports_;
};

}  // namespace oberin
