#include "app/scene_job_runner.h"

#include <QObject>
#include <QPointer>
#include <memory>
#include <utility>

#include "app/job_thread.h"
#include "device/dsp_device.h"
#include "device/unit_commands.h"
#include "transfer/scene_transfer.h"
#include "ui/window_message.h"

namespace oberin {
namespace {

// A save or delete the unit never took is acknowledged by nobody: the dialog's loading window
// is closed here instead of staying up for good.
void closeLoadingUnlessSent(DspResult result, const QPointer<QObject>& dialog) {
    if (!succeeded(result) && dialog) {
        postWindowMessage(dialog.data(), msg::kCloseLoading);
    }
}

}  // namespace

SceneJobRunner::SceneJobRunner(EqualizerData& data, DspDevice& device, JobThread& jobs,
                               UnitEvents* events, std::function<void(ReadbackResult)> loaded,
                               std::function<void(DspResult)> failed)
    : data_(data),
      device_(device),
      jobs_(jobs),
      events_(events),
      loaded_(std::move(loaded)),
      failed_(std::move(failed)) {}

void SceneJobRunner::loadScene(int scene, QObject* dialog) {
    // The controls are filled from the records that follow; their notifications must not echo
    // back to the unit.
    device_.DisableSend();
    auto result = std::make_shared<ReadbackResult>(ReadbackResult::Read);
    DspDevice& device = device_;
    QPointer<QObject> target(dialog);
    jobs_.start(
        "LoadSenceThread", [&device, scene, result] { *result = loadStoredScene(device, scene); },
        [this, scene, result, target] {
            if (*result == ReadbackResult::Read) {
                currentScene_ = scene;
            }
            if (loaded_) {
                loaded_(*result);
            }
            if (target) {
                postWindowMessage(target.data(), msg::kCloseLoading);
            }
        });
}

void SceneJobRunner::runAcknowledged(const char* name, int scene, QObject* dialog,
                                     std::function<DspResult(DspDevice&)> job,
                                     std::function<void()> sent) {
    auto result = std::make_shared<DspResult>(DspResult::Ok);
    DspDevice& device = device_;
    QPointer<QObject> target(dialog);
    jobs_.start(
        name,
        [&device, job = std::move(job), result, scene] {
            *result = job(device);
            // The dialog shows the name it asked for already: a unit that refused says which
            // name it holds (a silent or gone one is read again when it is connected again).
            if (*result == DspResult::UnitRefused) {
                UnitCommands(device).Get_Scene_Name(static_cast<std::uint8_t>(scene));
            }
        },
        [this, result, target, sent = std::move(sent)] {
            if (succeeded(*result)) {
                sent();
            } else if (failed_) {
                failed_(*result);
            }
            closeLoadingUnlessSent(*result, target);
        });
}

void SceneJobRunner::saveScene(int scene, const SceneName& name, QObject* dialog) {
    runAcknowledged(
        "SaveSenceThread", scene, dialog,
        [scene, name](DspDevice& device) { return saveStoredScene(device, scene, name); },
        [this, scene] { currentScene_ = scene; });
}

void SceneJobRunner::deleteScene(int scene, QObject* dialog) {
    runAcknowledged(
        "DeleteSenceThread", scene, dialog,
        [scene](DspDevice& device) { return deleteStoredScene(device, scene); },
        [this, scene] {
            if (currentScene_ == scene) {
                currentScene_ = 0;
            }
        });
}

}  // namespace oberin
