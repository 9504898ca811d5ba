#pragma once

#include <QObject>
#include <QPointer>
#include <functional>

#include "device/dsp_result.h"
#include "dialogs/scene_jobs.h"
#include "transfer/unit_readback.h"

namespace oberin {

class DspDevice;
class JobThread;
class UnitEvents;

// The scene dialog's jobs on the unit, each on the shell's job thread. The dialog hears the
// unit's acknowledgements of a save or a delete through unitEvents().
class SceneJobRunner final : public SceneJobs {
public:
    // `loaded` runs on the GUI thread after a scene load, once the records it brought back are
    // in the model: it fills the window from the model and lets edits reach the unit again.
    // `failed` runs on the GUI thread after a save or a delete the unit did not take: refused
    // (the scene's name the unit holds is then read back into the model first), unanswered or
    // with the unit gone.
    SceneJobRunner(EqualizerData& data, DspDevice& device, JobThread& jobs, UnitEvents* events,
                   std::function<void(ReadbackResult)> loaded,
                   std::function<void(DspResult)> failed = {});

    std::array<SceneName, kStoredScenes>& sceneNames() override { return data_.sceneNames; }
    UnitEvents* unitEvents() override { return events_; }
    // The stored scene (1-10) the unit's settings last came from or went to: loaded, or saved
    // (sent); 0 when none is known or that scene was deleted since.
    int currentScene() const { return currentScene_; }

    void loadScene(int scene, QObject* dialog) override;
    void saveScene(int scene, const SceneName& name, QObject* dialog) override;
    void deleteScene(int scene, QObject* dialog) override;

private:
    // Runs a save or a delete, which the unit acknowledges to the dialog.
    // `sent` runs on the GUI thread once the unit has taken the job.
    void runAcknowledged(const char* name, int scene, QObject* dialog,
                         std::function<DspResult(DspDevice&)> job, std::function<void()> sent);

    EqualizerData& data_;
    DspDevice& device_;
    JobThread& jobs_;
    UnitEvents* events_;
    std::function<void(ReadbackResult)> loaded_;
    std::function<void(DspResult)> failed_;
    int currentScene_ = 0;
};

}  // namespace oberin
