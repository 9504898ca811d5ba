#include "app/option_menu.h"

#include <utility>

#include "app/about_action.h"
#include "app/app_config.h"
#include "app/job_thread.h"
#include "app/unit_connection.h"
#include "app/upgrade_flow.h"
#include "common/debug_log.h"
#include "device/dsp_device.h"
#include "device/unit_commands.h"
#include "manager/equalizer_manager.h"
#include "manager/user_prompt.h"
#include "ui/keyed_text.h"
#include "ui/language_manager.h"
#include "ui/window_message.h"

namespace oberin {

using ui::NameMatch;
using ui::Notification;

OptionMenu::OptionMenu(Setup setup) : setup_(std::move(setup)) {}

void OptionMenu::addRoutes(ui::RouteTable& menuRoutes) {
    const QStringList click{ui::notify::kClick};
    menuRoutes
        .add(click, NameMatch::StartsWith, {QStringLiteral("option_item_about")},
             [this](const Notification&) {
                 UnitConnection& connection = *setup_.connection;
                 openAbout(setup_.window, *setup_.identity,
                           AboutUnit{&connection.link().device(), setup_.jobs,
                                     &setup_.manager->data().live,
                                     connection.state() == UnitConnection::State::Connected});
             })
        .add(click, NameMatch::Is, {QStringLiteral("option_item_firmware_upgrade")},
             [this](const Notification&) { setup_.upgrades->openFirmwareUpgrade(); })
        .add(click, NameMatch::StartsWith, {QStringLiteral("option_item_reset_default")},
             [this](const Notification&) { resetFactoryDefault(); })
        .add(click, NameMatch::IsNoCase, {QStringLiteral("option_item_language")},
             [this](const Notification&) { switchLanguage(); })
        .add(click, NameMatch::Is, {QStringLiteral("option_item_sim_plug")},
             [this](const Notification&) { toggleSimulatedUnit(); });
}

void OptionMenu::setStates(ui::WidgetControls& items) const {
    UnitLink& link = setup_.connection->link();
    items.setEnabled("option_item_reset_default", link.isOpen());
    items.setVisible("option_item_sim_plug", link.simulated());
    items.setText("option_item_sim_plug",
                  link.simulatedPresent() ? "${sim_unplug}" : "${sim_plug}");
}

void OptionMenu::selectSavedLanguage() {
    ui::LanguageManager& lang = ui::LanguageManager::instance();
    const int setting = readLanguageSetting(setup_.configDir);
    if (!lang.select(languageForSetting(setting))) {
        lang.select(QLatin1String(kLanguageEnglish));
    }
}

void OptionMenu::switchLanguage() {
    ui::LanguageManager& lang = ui::LanguageManager::instance();
    if (lang.current() == QLatin1String(kLanguageChinese)) {
        OLOG("change language to en\n");
        lang.select(QLatin1String(kLanguageEnglish));
        writeLanguageSetting(setup_.configDir, 0);
    } else {
        OLOG("change language to cn\n");
        lang.select(QLatin1String(kLanguageChinese));
        writeLanguageSetting(setup_.configDir, 1);
    }
    // The window's open menu is one of its children and is redone with it.
    ui::retranslate(setup_.window);
    setup_.window->update();
    OLOG("change language finish\n");
    // The texts the manager formats itself ("${off}" in the volume edits) are redone.
    setup_.manager->levels().UpdateAllVolumeEdit();
}

void OptionMenu::resetFactoryDefault() {
    OLOG("ResetMcuFactoryDefault\n");
    if (!setup_.prompt->ask("${tips}", "${factory_default_tips}")) {
        return;
    }
    QWidget* window = setup_.window;
    postWindowMessage(window, msg::kOpenLoading);
    DspDevice& device = setup_.connection->link().device();
    setup_.jobs->start("Factory default thread", [window, &device] {
        if (UnitCommands(device).Factory_Default_Ctrl() == DspResult::Ok) {
            postWindowMessage(window, msg::kDeviceRebooting);
        } else {
            // Unanswered: the unit may not have reset, so it is not said to reboot.
            postWindowMessage(window, msg::kCloseLoading);
            postWindowMessage(window, msg::kConnectFailed);
        }
    });
}

void OptionMenu::toggleSimulatedUnit() {
    UnitLink& link = setup_.connection->link();
    if (!link.simulated()) {
        return;
    }
    setSimulatedUnitPresent(!link.simulatedPresent());
}

void OptionMenu::setSimulatedUnitPresent(bool present) {
    UnitLink& link = setup_.connection->link();
    if (!link.simulated()) {
        return;
    }
    link.setSimulatedPresent(present);
    if (setup_.plugged) {
        setup_.plugged(QStringLiteral("/sim/hid/0003:0483:5750.0001/hidraw/hidraw-sim"), present);
    }
}

}  // namespace oberin
