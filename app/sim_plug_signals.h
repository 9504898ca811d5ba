#pragma once

#include <QObject>
#include <csignal>
#include <functional>
#include <memory>

#include "app/signal_pipe.h"

class QSocketNotifier;

namespace oberin {

// Pulls the simulated unit out and plugs it back from outside the application, so a person or
// a script can do it while a modal window (loading, scenes, calibration, upgrade) blocks the
// menus: `kill -USR1 PID` pulls it out, `kill -USR2 PID` plugs it back. The handlers only write
// to a pipe; the change is made on the GUI thread, as the option menu's item makes it.
class SimPlugSignals : public QObject {
    Q_OBJECT

public:
    static constexpr int kUnplug = SIGUSR1;
    static constexpr int kPlug = SIGUSR2;

    // `setPresent(false)` on kUnplug, `setPresent(true)` on kPlug, in the order they came.
    explicit SimPlugSignals(std::function<void(bool present)> setPresent);
    ~SimPlugSignals() override;

    // The handlers are installed and watched.
    bool active() const { return notifier_ != nullptr; }

private:
    SignalPipe pipe_{kUnplug, kPlug};
    std::function<void(bool)> setPresent_;
    std::unique_ptr<QSocketNotifier> notifier_;
};

}  // namespace oberin
