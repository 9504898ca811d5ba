#pragma once

#include <QObject>
#include <QPointer>
#include <atomic>
#include <thread>

#include "app/unit_link.h"

namespace oberin {

// The first connection attempt and its counterparts: opens the unit on the GUI thread, then
// announces the PC and performs the handshake on a worker thread, which posts the outcome to
// the window (1243 connected; 1242 failed, then 1245; a refusal, reported by the unit's own
// 1239, is followed by 1245). Disconnecting says goodbye to the
// unit (PC_Connect(0)) and closes it.
class UnitConnection : public QObject {
    Q_OBJECT

public:
    enum class State { Disconnected, Connecting, Connected };

    UnitConnection(UnitLink& link, QObject* window);
    ~UnitConnection() override;

    // With `showError`, an unsuccessful open is reported (1242); at start and on plug-in it is
    // only logged. Does nothing while connecting or connected.
    void connectUnit(bool showError);
    // The window calls this on 1243.
    void onConnected();
    void disconnectUnit();
    State state() const { return state_; }
    UnitLink& link() { return link_; }

signals:
    void stateChanged(oberin::UnitConnection::State state);

private:
    void setState(State s);
    void joinWorker();

    UnitLink& link_;
    QPointer<QObject> window_;
    State state_ = State::Disconnected;
    // Set when a disconnect overtakes the attempt: its outcome is then not posted.
    std::atomic<bool> cancelled_{false};
    std::thread worker_;
};

}  // namespace oberin
