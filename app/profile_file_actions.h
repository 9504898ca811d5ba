#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <span>

#include "app/profile_file_chooser.h"
#include "dialogs/loading_wnd.h"
#include "formats/profile_file.h"

namespace oberin {

class AutomaticBackup;
class Clock;
class DspDevice;
class JobThread;
class UserPrompt;
class WholeUnitReading;

// The scene menu's file items: one scene or the whole unit saved to and loaded from profile
// files. A loaded file is pushed to the unit on the job thread behind the loading window, and a
// whole-unit load ends with a notice. A whole-unit save first reads every scene from the unit,
// behind a loading window of its own that counts the exchanges and can cancel the reading; a
// cancelled save writes nothing.
//
// A file that fails to load changes nothing: neither the model, nor the window, nor the unit.
// A loaded file that would leave a tweeter or midrange without its high-pass is sent only when
// the user accepts the warning naming them; a whole-unit load into a connected unit first asks,
// offering an automatic backup of the unit.
class ProfileFileActions : public QObject {
    Q_OBJECT

public:
    struct Hooks {
        // Fills every control from the live profile (GUI thread).
        std::function<void()> refreshFromProfile;
        // Whether a unit is connected, so sending may resume after a job.
        std::function<bool()> connected;
    };

    // The whole-unit save and the automatic backup read the unit with `reading`.
    ProfileFileActions(QWidget* window, EqualizerData& data, DspDevice& device, JobThread& jobs,
                       UserPrompt& prompt, Clock& clock, ProfileFileChooser& chooser, Hooks hooks,
                       WholeUnitReading& reading, AutomaticBackup& backups);

    void LoadSenceConfigFromFile();
    void SaveSenceConfigToFile();
    void LoadWholeConfigFromFile();
    void SaveWholeConfigToFile();

    // The whole-unit save's window while it reads the unit (tests watch it).
    CLoadingWnd* savingWindow() const;

private:
    QString chooseOpen(ProfileKind kind);
    void resumeSending();
    void tellResult(ProfileResult result);
    // The values a file held outside the unit's limits, once, as the file is loaded.
    void tellHeldValues(std::span<const ValueWarning> held);
    void pushWhole(std::shared_ptr<const EqualizerData> snapshot);

    QPointer<QWidget> window_;
    EqualizerData& data_;
    DspDevice& device_;
    JobThread& jobs_;
    UserPrompt& prompt_;
    Clock& clock_;
    ProfileFileChooser& chooser_;
    Hooks hooks_;
    WholeUnitReading& reading_;
    AutomaticBackup& backups_;
};

}  // namespace oberin
