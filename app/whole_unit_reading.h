#pragma once

#include <QObject>
#include <QWidget>
#include <functional>

#include "dialogs/loading_wnd.h"

namespace oberin {

class Clock;
class DspDevice;
class JobThread;

// The whole unit read into the window's model on the job thread (every stored scene, then the
// live setting), behind a loading window that counts the exchanges and can cancel the reading.
// It takes a while: a second per stored scene and hundreds of exchanges.
class WholeUnitReading : public QObject {
    Q_OBJECT

public:
    enum class Outcome { Read, Cancelled, Failed };

    struct Hooks {
        // Fills every control from the model (GUI thread).
        std::function<void()> refreshFromProfile;
        // Whether a unit is connected, so sending may resume afterwards.
        std::function<bool()> connected;
    };

    WholeUnitReading(QWidget* window, DspDevice& device, JobThread& jobs, Clock& clock,
                     Hooks hooks);

    // Starts the reading; `done` runs on the GUI thread once every record it brought back is in
    // the model and the controls show them.
    void start(std::function<void(Outcome)> done);
    // The loading window while it reads (tests watch it).
    CLoadingWnd* window() const { return loading_.window(); }

private:
    DspDevice& device_;
    JobThread& jobs_;
    Clock& clock_;
    Hooks hooks_;
    LoadingWindowSlot loading_;
};

}  // namespace oberin
