#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

#include "app/profile_file_actions.h"
#include "app/profile_file_chooser.h"
#include "app/scene_job_runner.h"
#include "dialogs/scene_wnd.h"
#include "ui/route_table.h"
#include "ui/widget_controls.h"

namespace oberin {

class AutomaticBackup;
class Clock;
class DspDevice;
class EqualizerManager;
class JobThread;
class UnitEvents;
class UserPrompt;
class WholeUnitReading;

// The scene menu's seven items: the unit's stored scenes through the scene dialog, and one
// scene or the whole unit to and from profile files.
class SceneMenu {
public:
    struct Setup {
        QWidget* window = nullptr;
        EqualizerManager* manager = nullptr;
        DspDevice* device = nullptr;
        JobThread* jobs = nullptr;
        UserPrompt* prompt = nullptr;
        Clock* clock = nullptr;
        // The unit's records, for the scene dialog's acknowledgements; none in tests that need
        // none.
        UnitEvents* events = nullptr;
        // Whether a unit is connected, so that sending resumes after a job.
        std::function<bool()> connected;
        // The file dialogs unless a test answers them.
        ProfileFileChooser* chooser = nullptr;
        // Reads the whole unit for the whole-unit save and the automatic backup.
        WholeUnitReading* reading = nullptr;
        AutomaticBackup* backups = nullptr;
    };

    explicit SceneMenu(const Setup& setup);

    // Adds the items' rows to the window's menu routing.
    void addRoutes(ui::RouteTable& menuRoutes);
    // Marks in the opened menu the stored scene last loaded or saved, by number and name.
    void markCurrentScene(ui::WidgetControls& items) const;

private:
    void sceneLoaded(ReadbackResult result);
    // A scene save or delete the unit did not take: said, and a unit that is silent or gone is
    // let go.
    void sceneJobFailed(DspResult result);
    void openSceneDialog(CSceneWnd::Mode mode);

    Setup setup_;
    DialogFileChooser dialogs_;
    std::unique_ptr<SceneJobRunner> scenes_;
    std::unique_ptr<ProfileFileActions> files_;
};

}  // namespace oberin
