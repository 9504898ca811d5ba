#pragma once

#include <QString>
#include <QWidget>
#include <functional>

#include "ui/route_table.h"
#include "ui/widget_controls.h"

namespace oberin {

struct AboutIdentity;
class EqualizerManager;
class JobThread;
class UnitConnection;
class UpgradeFlow;
class UserPrompt;

// The option menu's items: the about window, the firmware upgrade, the unit's factory default,
// the language and, with a simulated unit, plugging it in and out.
class OptionMenu {
public:
    struct Setup {
        QWidget* window = nullptr;
        EqualizerManager* manager = nullptr;
        UnitConnection* connection = nullptr;
        // Runs the factory default's command, and the about window's reading of the unit.
        JobThread* jobs = nullptr;
        UserPrompt* prompt = nullptr;
        UpgradeFlow* upgrades = nullptr;
        // The unit's identity from its handshake, for the about window.
        const AboutIdentity* identity = nullptr;
        // Where "config.ini" lives.
        QString configDir;
        // The simulated unit was plugged in (true) or pulled out, at this device path.
        std::function<void(const QString& path, bool present)> plugged;
    };

    explicit OptionMenu(Setup setup);

    // Adds the items' rows to the window's menu routing.
    void addRoutes(ui::RouteTable& menuRoutes);
    // The items' states in the opened menu.
    void setStates(ui::WidgetControls& items) const;

    // The language of "config.ini", English when it names none the application has.
    void selectSavedLanguage();
    // The language item: toggles English and Chinese, writes "config.ini" and re-resolves every
    // text of the window in place.
    void switchLanguage();
    // The factory default item: asks, then sends the command behind the loading window; the
    // unit reboots, and the window shows its factory settings once it has read the unit again.
    void resetFactoryDefault();
    void toggleSimulatedUnit();
    // Pulls the simulated unit out or plugs it back, and tells the window as the plug monitor
    // would (the item's way, and the one from outside: SimPlugSignals). Ignored for a real unit.
    void setSimulatedUnitPresent(bool present);

private:
    Setup setup_;
};

}  // namespace oberin
