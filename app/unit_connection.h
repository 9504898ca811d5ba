#pragma once

#include <QObject>
#include <atomic>
#include <mutex>

#include "app/job_thread.h"
#include "app/unit_link.h"
#include "device/clock.h"

namespace oberin {

// The connection states of the unit and the readback that leads from one to the other. Opening
// happens on the GUI thread; the readback ("Read mcu value thread") runs behind the loading
// window with sending disabled and posts its outcome to the window in order after the unit's
// records:
//   read:             1000 ms for the unit to settle, then 1243 (go online) and 1275;
//   handshake failed: 1275, 1242, 1245;
//   refused:          1275, kUnitRefused (the unit refused its handshake and said so itself;
//                     it stays open, not online, so that new firmware can be written to it);
//   another model:    1275, 1245 (the identity record brought the notice);
//   unit lost:        1275, 1245 with wparam kUnitLost (disconnected with the plug-out notice).
//   unanswered:       1275, 1242, 1245 (a request went unanswered or was refused part-way).
// A disconnect (a click while connecting, plug-out, closing) closes the unit first, so blocked
// reads end at once, then joins the readback; nothing of that attempt is posted afterwards.
class UnitConnection : public QObject {
    Q_OBJECT

public:
    // Refused: open but not online, kept only for a firmware upgrade.
    enum class State { Disconnected, Connecting, Connected, Refused };
    // wparam of 1245 when the unit went away part-way through the readback.
    static constexpr int kUnitLost = 1;
    // Upgrade statuses during which the connection is left alone.
    static constexpr int kUpgradeEntered = 16;
    static constexpr int kUpgradeStarted = 32;

    UnitConnection(UnitLink& link, QObject* window, Clock& clock = systemClock());
    ~UnitConnection() override;

    // The connect button: connects, or disconnects an open unit (also one still being read).
    // With `showError`, a failed open is reported (1242); at start and on plug-in it is only
    // logged.
    void connectUnit(bool showError);
    // 1243: online when the readback identified the unit (`modelCode` of the live profile, -1
    // for none) and the unit is still open; else disconnected. True when it went online.
    bool onConnected(int modelCode);
    // kUnitRefused: the unit stays open for an upgrade, sending disabled.
    void onRefused();
    void disconnectUnit();
    State state() const { return state_; }
    UnitLink& link() { return link_; }

    // The upgrade status: while an upgrade is entered or started (16, 32), or the device's own
    // transfer runs, connecting, disconnecting and the plug events are left alone. True then,
    // after logging so.
    void setUpgradeStatus(int status) { upgradeStatus_ = status; }
    bool upgradeBusy() const;

signals:
    void stateChanged(oberin::UnitConnection::State state);

private:
    void setState(State s);
    void readBack();
    // Posts to the window unless the attempt was cancelled.
    void post(int message, int wparam = 0);
    void waitForUnit();

    UnitLink& link_;
    Clock& clock_;
    QObject* window_;  // the window owns this connection
    State state_ = State::Disconnected;
    int upgradeStatus_ = 0;
    // Held while posting and while cancelling, so that no message of a cancelled attempt is
    // posted after the cancel.
    std::mutex postMutex_;
    std::atomic<bool> cancelled_{false};
    JobThread job_;
};

}  // namespace oberin
