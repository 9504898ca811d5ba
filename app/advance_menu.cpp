#include "app/advance_menu.h"

#include <QPointer>
#include <utility>

#include "app/job_thread.h"
#include "app/resume_sending.h"
#include "common/debug_log.h"
#include "device/dsp_device.h"
#include "device/unit_events.h"
#include "dialogs/auto_cal_wnd.h"
#include "dialogs/noise_threshold_wnd.h"
#include "manager/equalizer_manager.h"
#include "transfer/unit_readback.h"

namespace oberin {

using ui::NameMatch;
using ui::Notification;

void AdvanceMenu::addRoutes(ui::RouteTable& menuRoutes) {
    menuRoutes.add({ui::notify::kClick}, NameMatch::Is, {QStringLiteral("advance_item_autocal")},
                   [this](const Notification&) { openAutoCalibration(); });
    menuRoutes.add({ui::notify::kClick}, NameMatch::Is,
                   {QStringLiteral("advance_item_noise_threshold")},
                   [this](const Notification&) { openNoiseThreshold(); });
}

void AdvanceMenu::openNoiseThreshold() {
    CNoiseThresholdWnd wnd(setup_.window, setup_.manager->data().live, *setup_.device,
                           setup_.connected && setup_.connected());
    if (setup_.events != nullptr) {
        wnd.listenTo(*setup_.events);
    }
    wnd.exec();
}

int AdvanceMenu::openAutoCalibration() {
    int result = 0;
    {
        // A window of its own: a dialog owned by the main window would go down with it on
        // window managers that minimise a window's dialogs along with it.
        CAutoCalWnd wnd(nullptr, setup_.manager->data().live, *setup_.device, *setup_.clock);
        if (setup_.events != nullptr) {
            wnd.listenTo(*setup_.events);
        }
        follow(wnd);
        // The installer moves about the car during the run; the main window stays out of the
        // way and comes back whatever way the window ends.
        setup_.window->showMinimized();
        result = wnd.exec();
        setup_.window->showNormal();
    }
    calibrationClosed(result);
    return result;
}

void AdvanceMenu::calibrationClosed(int result) {
    if (result != 1) {
        return;
    }
    OLOG("Auto cal finished, need to sync data from dsp again!\n");
    if (setup_.reconnect) {
        setup_.reconnect();
    }
}

void AdvanceMenu::follow(CAutoCalWnd& wnd) {
    QPointer<CAutoCalWnd> target(&wnd);
    QObject::connect(&wnd, &CAutoCalWnd::resultApplied, [this, target] {
        calibrationApplied([target] {
            if (target) {
                target->resultShown();
            }
        });
    });
}

void AdvanceMenu::calibrationApplied(std::function<void()> shown) {
    if (setup_.jobs == nullptr) {
        if (shown) {
            shown();
        }
        return;
    }
    DspDevice& device = *setup_.device;
    // The controls are filled from the records that follow; their notifications must not echo
    // back to the unit.
    device.DisableSend();
    setup_.jobs->start(
        "Read calibrated unit", [&device] { readUnitStatus(device); },
        [this, shown = std::move(shown)] {
            setup_.manager->refreshAll();
            setup_.manager->recordStep("${tune_step_calibration}");
            setup_.manager->sync().tellHeldValues();
            resumeSendingWhenConnected(*setup_.device, setup_.connected);
            setup_.manager->sendingResumed();
            if (shown) {
                shown();
            }
        });
}

}  // namespace oberin
