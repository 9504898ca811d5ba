#pragma once

#include <QTemporaryDir>
#include <memory>

#include "app/device_unit_link.h"
#include "app/main_wnd.h"
#include "app/qt_message_sink.h"
#include "device/dsp_device.h"
#include "sim/sim_transport.h"
#include "sim/sim_unit.h"
#include "tests/support/fake_clock.h"
#include "tests/support/gui_events.h"
#include "ui/language_manager.h"

namespace oberin::test {

// The main window in English on the simulated unit, whose time moves only with `unitClock`,
// with the unit's reports routed through `sink` as in the application.
struct SimulatedWindow {
    SimulatedWindow()
        : unit(std::make_shared<sim::SimUnit>(unitClock,
                                              sim::SimTiming{{}, std::chrono::seconds(11)})),
          link(std::make_unique<sim::SimTransport>(unit), unit.get()) {
        ui::LanguageManager::instance().select(QStringLiteral("en"));
        link.device().setMessageSink(&sink);
        window = std::make_unique<CMainWnd>(
            MainWndOptions{dir.path(), true, &clock, &sink, nullptr}, link);
        sink.setReceiver(TargetWindow::Main, window.get());
    }
    ~SimulatedWindow() {
        window->close();
        sink.setReceiver(TargetWindow::Main, nullptr);
        window.reset();
        link.device().setMessageSink(nullptr);
    }

    // Connects and waits until the readback is done.
    bool connect() {
        window->connection().connectUnit(false);
        return waitFor([&] {
            return window->connection().state() == UnitConnection::State::Connected &&
                   !window->busy();
        });
    }
    SceneProfile& live() { return window->manager().data().live; }

    QTemporaryDir dir;
    FakeClock clock;
    FakeClock unitClock;
    std::shared_ptr<sim::SimUnit> unit;
    DeviceUnitLink link;
    QtMessageSink sink;
    std::unique_ptr<CMainWnd> window;
};

}  // namespace oberin::test
