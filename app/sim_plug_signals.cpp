#include "app/sim_plug_signals.h"

#include <QSocketNotifier>

#include "common/debug_log.h"

namespace oberin {

SimPlugSignals::SimPlugSignals(std::function<void(bool present)> setPresent)
    : setPresent_(std::move(setPresent)) {
    if (pipe_.readFd() < 0) {
        return;
    }
    notifier_ = std::make_unique<QSocketNotifier>(pipe_.readFd(), QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, [this] {
        for (const int signal : pipe_.drain()) {
            const bool present = signal == kPlug;
            OLOG("simulated unit %s by signal %d\n", present ? "plugged in" : "pulled out", signal);
            setPresent_(present);
        }
    });
}

SimPlugSignals::~SimPlugSignals() = default;

}  // namespace oberin
