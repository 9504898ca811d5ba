#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <string>

#include "manager/tune_snapshots.h"
#include "model/scene_name.h"

namespace oberin {

// What the snapshot window asks of the application: the snapshots themselves, and the actions
// that reach the tune, the unit or files.
class SnapshotActions {
public:
    virtual ~SnapshotActions() = default;

    virtual TuneSnapshots& snapshots() = 0;
    // The unit's stored scenes by name, for choosing one to keep.
    virtual const std::array<SceneName, kStoredScenes>& sceneNames() = 0;
    // Keeps the current tune under `name` (replacing a snapshot of that name).
    virtual void keepCurrent(const std::string& name) = 0;
    // Plays snapshot `index` as it was kept: one step of the history, only the difference sent.
    virtual void play(std::size_t index) = 0;
    // A or B now holds another snapshot (the top bar shows which).
    virtual void slotsChanged() = 0;
    // Reads stored scene `scene` (1-10) from the unit and keeps it as a snapshot; `done` runs
    // on the GUI thread afterwards, read or not.
    virtual void keepStoredScene(int scene, std::function<void()> done) = 0;
    // The snapshots from a snapshot file (replacing those of the session), or to one.
    virtual void open() = 0;
    virtual void save() = 0;
};

}  // namespace oberin
