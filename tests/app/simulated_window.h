#pragma once

#include <QTemporaryDir>
#include <chrono>
#include <memory>

#include "app/device_unit_link.h"
#include "app/main_wnd.h"
#include "app/qt_unit_sink.h"
#include "device/dsp_device.h"
#include "sim/sim_state.h"
#include "sim/sim_transport.h"
#include "sim/sim_unit.h"
#include "tests/support/fake_clock.h"
#include "tests/support/gui_events.h"
#include "ui/language_manager.h"

namespace oberin::test {

// How the window and the unit behind it are set up; the defaults suit most tests.
struct SimulatedWindowSetup {
    // The unit answers without a link delay.
    sim::SimTiming timing{{}, std::chrono::seconds(11)};
    // The unit's time passes for real instead of only with `unitClock`.
    bool unitOnSystemClock = false;
    // The device's own waits move with `unitClock` as well.
    bool deviceOnUnitClock = false;
    // False: the application takes the unit for a real one.
    bool simulated = true;
    sim::SimIdentity identity{};
    ProfileFileChooser* fileChooser = nullptr;
};

// The main window in English on the simulated unit, whose time moves only with `unitClock`
// unless the setup says otherwise, with the unit's reports routed through `sink` as in the
// application.
struct SimulatedWindow {
    explicit SimulatedWindow(const SimulatedWindowSetup& given = {})
        : setup(given),
          unit(std::make_shared<sim::SimUnit>(
              setup.unitOnSystemClock ? systemClock() : static_cast<Clock&>(unitClock),
              setup.timing)),
          link(std::make_unique<sim::SimTransport>(unit), setup.simulated ? unit.get() : nullptr,
               setup.deviceOnUnitClock ? static_cast<Clock&>(unitClock) : systemClock()) {
        unit->setIdentity(setup.identity);
        ui::LanguageManager::instance().select(QStringLiteral("en"));
        link.device().setEventSink(&sink);
        open();
    }
    // The window as the application makes it at start, over the same folders.
    void open() {
        window = std::make_unique<CMainWnd>(
            MainWndOptions{dir.path(), setup.simulated, &clock, &sink.events(), setup.fileChooser,
                           backupDir()},
            link);
    }
    // The program closed and started again.
    void reopen() {
        window->close();
        window.reset();
        open();
    }
    ~SimulatedWindow() {
        window->close();
        window.reset();
        link.device().setEventSink(nullptr);
    }

    // Connected with the readback done.
    bool connected() const {
        return window->connection().state() == UnitConnection::State::Connected && !window->busy();
    }
    // Connects and waits until the readback is done.
    bool connect() {
        window->connection().connectUnit(false);
        return waitFor([&] { return connected(); });
    }
    SceneProfile& live() { return window->manager().data().live; }
    // Where the window writes its automatic backups (nothing there until the first).
    QString backupDir() const { return dir.filePath(QStringLiteral("backups")); }

    SimulatedWindowSetup setup;
    QTemporaryDir dir;
    FakeClock clock;
    FakeClock unitClock;
    std::shared_ptr<sim::SimUnit> unit;
    DeviceUnitLink link;
    QtUnitSink sink;
    std::unique_ptr<CMainWnd> window;
};

}  // namespace oberin::test
