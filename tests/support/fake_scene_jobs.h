#pragma once

#include <QString>
#include <array>
#include <vector>

#include "device/unit_events.h"
#include "dialogs/scene_jobs.h"
#include "dialogs/scene_wnd.h"

namespace oberin {

// The scene jobs of the scene dialog, run nowhere: each call is recorded with what the dialog
// showed at that moment. The unit's acknowledgements are dispatched to `events` by the test.
class FakeSceneJobs final : public SceneJobs {
public:
    enum class Job { Load, Save, Delete };

    struct Call {
        Job job;
        int scene;
        SceneName name;
        QObject* dialog;
        bool loadingShown;  // the loading window was up when the job started
        QString rowText;    // the scene's row when the job started
    };

    std::array<SceneName, kStoredScenes> names{};
    std::vector<Call> calls;
    UnitEvents events;

    std::array<SceneName, kStoredScenes>& sceneNames() override { return names; }
    UnitEvents* unitEvents() override { return &events; }
    void loadScene(int scene, QObject* dialog) override { record(Job::Load, scene, {}, dialog); }
    void saveScene(int scene, const SceneName& name, QObject* dialog) override {
        record(Job::Save, scene, name, dialog);
    }
    void deleteScene(int scene, QObject* dialog) override {
        record(Job::Delete, scene, {}, dialog);
    }

private:
    void record(Job job, int scene, const SceneName& name, QObject* dialog) {
        auto* w = qobject_cast<CSceneWnd*>(dialog);
        const bool shown =
            w != nullptr && w->loadingWindow() != nullptr && w->loadingWindow()->isVisible();
        calls.push_back(
            {job, scene, name, dialog, shown, w != nullptr ? w->rowText(scene - 1) : QString()});
    }
};

}  // namespace oberin
