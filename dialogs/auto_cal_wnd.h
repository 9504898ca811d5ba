#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

#include "device/unit_events.h"
#include "transfer/calibration_run.h"
#include "ui/skin_dialog.h"

namespace oberin {

class Clock;
class DspDevice;
struct SceneProfile;
class UIEqualizerAc;
class WindowMessageEvent;

// The room calibration window. The installer chooses the output channels, the corrections and
// the target curve and starts the unit's run; CalibrationRun keeps the run and its rules while
// the window shows its steps in the order of the run, its progress, and the measured responses and
// proposed corrections as they arrive. A finished result is applied or discarded on the unit;
// closing without either asks (apply, discard, or back to the window with the result kept) or
// discards an unfinished one; a running measurement must be stopped before the window closes. The
// result of the window is 1 when the unit's settings may have changed, so that the opener reads the
// whole unit back.
class CAutoCalWnd : public ui::SkinDialog {
    Q_OBJECT

public:
    // Where an export goes: the CSV file's path, empty when the user chose none. The PNG of the
    // graph is written beside it.
    using ExportPathChooser = std::function<QString(QWidget* parent)>;

    // `clock` times the poll cycles. The chooser is the file dialog unless a test gives one.
    CAutoCalWnd(QWidget* owner, const SceneProfile& live, DspDevice& device, Clock& clock,
                ExportPathChooser chooser = {});
    ~CAutoCalWnd() override;

    // The run as the window sees it (GUI thread).
    std::uint16_t ircChannels() const { return run_.channels(); }
    std::uint8_t ircModel() const { return run_.modules(); }
    int ircEqMode() const { return run_.eqMode(); }
    bool running() const { return run_.running(); }
    bool resultReady() const { return run_.resultReady(); }
    bool resultHandled() const { return run_.resultHandled(); }
    const CalibrationResults& results() const { return run_.results(); }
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
    void setUpChannels();
    void startOrStop();
    void applyResult();
    void closeWindow();
    ResultChoice askAboutResult();
    void exportCurves();
    // A record of the unit for the run: shows what it changed.
    template <typename Record>
    void take(const Record& record);
    // Shows what a report or an action changed.
    void showChange(const CalibrationChange& change);
    void setStartButton(bool running);
    void showCorrections();
    void showMeasured();
    void setTips(const QString& keyedText);
    bool checked(const QString& name);

    ExportPathChooser chooser_;
    UIEqualizerAc* graph_ = nullptr;
    CalibrationRun run_;
    // Last: the subscriptions end before the run they feed.
    std::vector<Subscription> reports_;
};

}  // namespace oberin
