#include "app/scene_menu.h"

#include "app/resume_sending.h"
#include "device/dsp_device.h"
#include "manager/equalizer_manager.h"
#include "manager/user_prompt.h"
#include "model/scene_name.h"
#include "ui/window_message.h"

namespace oberin {

using ui::NameMatch;
using ui::Notification;

SceneMenu::SceneMenu(const Setup& setup) : setup_(setup) {
    ProfileFileChooser& chooser = setup_.chooser ? *setup_.chooser : dialogs_;
    scenes_ = std::make_unique<SceneJobRunner>(
        setup_.manager->data(), *setup_.device, *setup_.jobs, setup_.events,
        [this](ReadbackResult r) { sceneLoaded(r); }, [this](DspResult r) { sceneJobFailed(r); });
    files_ = std::make_unique<ProfileFileActions>(
        setup_.window, setup_.manager->data(), *setup_.device, *setup_.jobs, *setup_.prompt,
        *setup_.clock, chooser,
        ProfileFileActions::Hooks{[this] { setup_.manager->refreshFromProfile(); },
                                  setup_.connected},
        *setup_.reading, *setup_.backups);
}

void SceneMenu::sceneLoaded(ReadbackResult result) {
    setup_.manager->refreshFromProfile();
    setup_.manager->sync().tellHeldValues();
    if (result == ReadbackResult::Read) {
        resumeSendingWhenConnected(*setup_.device, setup_.connected);
        setup_.manager->sendingResumed();
        return;
    }
    // The unit went away or stopped answering part-way: the window must not go on claiming a
    // connection to it.
    postWindowMessage(setup_.window, msg::kDisconnect);
    setup_.prompt->tell("${tips}", "${device_connect_fail}");
}

void SceneMenu::sceneJobFailed(DspResult result) {
    // Silent or gone: the window must not go on claiming a connection to it. Refused: it is
    // there, and its answer put the scene's name it holds back into the list.
    if (result != DspResult::UnitRefused) {
        postWindowMessage(setup_.window, msg::kDisconnect);
    }
    setup_.prompt->tell("${tips}", "${device_connect_fail}");
}

void SceneMenu::markCurrentScene(ui::WidgetControls& items) const {
    constexpr std::string_view kMark = "scene_current";
    const int scene = scenes_->currentScene();
    items.setVisible(kMark, scene > 0);
    if (scene <= 0) {
        return;
    }
    const QString name = QString::fromStdU16String(
        sceneNameText(setup_.manager->data().sceneNames[static_cast<std::size_t>(scene - 1)]));
    QString text = QStringLiteral("${scene_current} %1").arg(scene);
    if (!name.isEmpty()) {
        text += QStringLiteral(" \u00B7 ") + name;
    }
    items.setText(kMark, text.toStdString());
}

void SceneMenu::openSceneDialog(CSceneWnd::Mode mode) {
    CSceneWnd::run(setup_.window, *scenes_, mode);
}

void SceneMenu::addRoutes(ui::RouteTable& menuRoutes) {
    const QStringList click{ui::notify::kClick};
    auto scene = [this](CSceneWnd::Mode mode) {
        return [this, mode](const Notification&) { openSceneDialog(mode); };
    };
    menuRoutes
        .add(click, NameMatch::Is, {QStringLiteral("scene_item_load_scene")},
             scene(CSceneWnd::Mode::Load))
        .add(click, NameMatch::Is, {QStringLiteral("scene_item_saveas_scene")},
             scene(CSceneWnd::Mode::Save))
        .add(click, NameMatch::Is, {QStringLiteral("scene_item_delete_scene")},
             scene(CSceneWnd::Mode::Delete))
        .add(click, NameMatch::Is, {QStringLiteral("scene_item_load_file")},
             [this](const Notification&) { files_->LoadSenceConfigFromFile(); })
        .add(click, NameMatch::Is, {QStringLiteral("scene_item_save_file")},
             [this](const Notification&) { files_->SaveSenceConfigToFile(); })
        .add(click, NameMatch::Is, {QStringLiteral("scene_item_load_whole")},
             [this](const Notification&) { files_->LoadWholeConfigFromFile(); })
        .add(click, NameMatch::Is, {QStringLiteral("scene_item_save_whole")},
             [this](const Notification&) { files_->SaveWholeConfigToFile(); });
}

}  // namespace oberin
