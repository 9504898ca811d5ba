#pragma once

#include <QObject>
#include <QWidget>
#include <functional>

#include "app/profile_file_chooser.h"
#include "dialogs/snapshot_actions.h"
#include "ui/route_table.h"

namespace oberin {

class Clock;
class DspDevice;
class EqualizerManager;
class JobThread;
class UserPrompt;

// The scene menu's "Snapshots…": the snapshot window over the manager's snapshots, the unit's
// stored scenes read on the job thread, and snapshot files.
class SnapshotMenu final : public QObject, public SnapshotActions {
    Q_OBJECT

public:
    struct Setup {
        QWidget* window = nullptr;
        EqualizerManager* manager = nullptr;
        DspDevice* device = nullptr;
        JobThread* jobs = nullptr;
        Clock* clock = nullptr;
        UserPrompt* prompt = nullptr;
        // The file dialogs unless a test answers them.
        ProfileFileChooser* chooser = nullptr;
        std::function<bool()> connected;
        // A, B or the history changed (the top bar shows them).
        std::function<void()> changed;
    };

    explicit SnapshotMenu(const Setup& setup);

    void addRoutes(ui::RouteTable& menuRoutes);
    void openWindow();

    TuneSnapshots& snapshots() override;
    const std::array<SceneName, kStoredScenes>& sceneNames() override;
    void keepCurrent(const std::string& name) override;
    void play(std::size_t index) override;
    void slotsChanged() override;
    void keepStoredScene(int scene, std::function<void()> done) override;
    void open() override;
    void save() override;

private:
    ProfileFileChooser& chooser();

    Setup setup_;
    DialogFileChooser dialogs_;
};

}  // namespace oberin
