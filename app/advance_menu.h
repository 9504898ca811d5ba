#pragma once

#include <QWidget>
#include <functional>

#include "ui/route_table.h"

namespace oberin {

class CAutoCalWnd;
class Clock;
class DspDevice;
class EqualizerManager;
class JobThread;
class UnitEvents;

// The advanced menu's items: the room calibration and the input noise threshold windows, each
// listening to the unit's records for it while it is open.
class AdvanceMenu {
public:
    struct Setup {
        QWidget* window = nullptr;
        EqualizerManager* manager = nullptr;
        DspDevice* device = nullptr;
        // The unit's records; none in tests that need none.
        UnitEvents* events = nullptr;
        // Whether a unit is connected.
        std::function<bool()> connected;
        // Times the calibration's poll cycles.
        Clock* clock = nullptr;
        // Disconnects and connects again without an error notice, reading the whole unit back.
        std::function<void()> reconnect;
        // Runs the readback of an applied calibration result.
        JobThread* jobs = nullptr;
    };

    explicit AdvanceMenu(const Setup& setup) : setup_(setup) {}

    // Adds the items' rows to the window's menu routing.
    void addRoutes(ui::RouteTable& menuRoutes);

    void openNoiseThreshold();
    // Runs the calibration window with the main window minimised; a result of 1 (the unit's
    // settings may have changed) reads the unit back. The window's result.
    int openAutoCalibration();
    // What follows the calibration window with its result.
    void calibrationClosed(int result);
    // Lets the main window follow a calibration window: each result applied on the unit is read
    // back at once, so that the main window shows it while the calibration window is still open.
    void follow(CAutoCalWnd& wnd);
    // Reads the unit's live setting back into the model and the controls, then calls `shown`.
    void calibrationApplied(std::function<void()> shown);

private:
    Setup setup_;
};

}  // namespace oberin
