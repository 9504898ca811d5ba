#pragma once

#include <QString>
#include <QTimer>
#include <optional>

#include "device/unit_events.h"
#include "ui/skin_dialog.h"

namespace oberin {

class DspDevice;
struct SceneProfile;

// The input noise threshold window: the threshold of the live setting, sent to the unit on
// every change so that its effect is heard at once, beside the live noise level of each input of
// the current source, which the window asks the unit for twice a second while it is open. OK
// keeps a changed threshold and Cancel puts the one the window opened with back on the unit and
// in the model; the close button and Escape ask which, after a change. The unit's noise reports
// reach it once the opener has it listen to the unit's records (listenTo).
class CNoiseThresholdWnd : public ui::SkinDialog {
    Q_OBJECT

public:
    // The poll timer's number, as the log names it, and its period.
    static constexpr int kPollTimerId = 4112;
    static constexpr int kPollPeriodMs = 500;

    // `device` is the unit's device object; with `connected` false the window never polls, and
    // its threshold changes are still sent (a disconnected device drops them).
    CNoiseThresholdWnd(QWidget* owner, SceneProfile& live, DspDevice& device, bool connected);

    // The inputs whose levels are shown: those of the live setting's source.
    int channelCount() const { return channelCount_; }
    bool polling() const { return timer_.isActive(); }
    // One tick of the poll timer.
    void poll();

    void done(int result) override;

    // Shows the noise reports of `events` from now on, for as long as the window lives.
    void listenTo(UnitEvents& events);

protected:
    void onNotify(const ui::Notification& n) override;

private:
    // Whether the threshold field has the focus after a change.
    enum class KeepFocus { No, Yes };
    void commitTyped(KeepFocus focus);
    void step(int delta);
    // Steps 3-6 of every change: log, show, store and send.
    void apply(int db, KeepFocus focus = KeepFocus::Yes);
    std::optional<int> shownThreshold() const;
    QString offText() const;
    void showThreshold(int db);
    void showNoise(const NoiseReport& r);

    SceneProfile& live_;
    DspDevice& device_;
    // The threshold the window opened with: a cancel puts it back when the unit was last sent
    // another one.
    int opened_ = 0;
    int channelCount_ = 0;
    bool stopped_ = false;
    QTimer timer_;
    Subscription noise_;
};

}  // namespace oberin
