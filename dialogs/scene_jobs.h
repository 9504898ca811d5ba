#pragma once

#include <array>

#include "model/equalizer_data.h"

class QObject;

namespace oberin {

class UnitEvents;

// What the scene dialog asks of the application: the names of the ten stored scenes as the
// model holds them, and the jobs that load, save and delete a scene on the unit. GUI thread
// only; each job runs on a worker thread and the call returns at once.
//
// The dialog listens to the unit's acknowledgements of a save and of a delete (unitEvents())
// while it is open; a load posts 1275 to it when done. A job that cannot reach the unit posts
// 1275 to it too, so its loading window never stays up.
class SceneJobs {
public:
    virtual ~SceneJobs() = default;

    // Slot i holds the name of scene i + 1; the dialog changes a slot when it saves into the
    // scene or deletes it.
    virtual std::array<SceneName, kStoredScenes>& sceneNames() = 0;
    // The unit's records; none when nothing reports back.
    virtual UnitEvents* unitEvents() = 0;

    virtual void loadScene(int scene, QObject* dialog) = 0;
    virtual void saveScene(int scene, const SceneName& name, QObject* dialog) = 0;
    virtual void deleteScene(int scene, QObject* dialog) = 0;
};

}  // namespace oberin
