#include "app/profile_file_actions.h"
#include "app/file_locations.h"

#include <QMetaObject>
#include <chrono>
#include <filesystem>
#include <memory>
#include <utility>
#include <vector>

#include "app/automatic_backup.h"
#include "app/job_thread.h"
#include "app/resume_sending.h"
#include "app/whole_unit_reading.h"
#include "common/debug_log.h"
#include "device/clock.h"
#include "device/dsp_device.h"
#include "dialogs/risk_questions.h"
#include "formats/profile_file.h"
#include "manager/user_prompt.h"
#include "model/speaker_protection.h"
#include "model/unit_steps.h"
#include "transfer/difference_push.h"
#include "transfer/unit_push.h"
#include "ui/window_message.h"

namespace oberin {
namespace {

// How a whole-unit load ended: the unit took the file, refused some settings (and kept the
// others), or went away or fell silent part-way and holds part of it.
const char* wholeLoadMessageKey(DspResult pushed) {
    if (pushed == DspResult::Ok) {
        return "${whole_load_done}";
    }
    if (pushed == DspResult::NotOpen || pushed == DspResult::NoAnswer) {
        return "${whole_load_incomplete}";
    }
    return "${whole_load_refused}";
}

}  // namespace

ProfileFileActions::ProfileFileActions(QWidget* window, EqualizerData& data, DspDevice& device,
                                       JobThread& jobs, UserPrompt& prompt, Clock& clock,
                                       ProfileFileChooser& chooser, Hooks hooks,
                                       WholeUnitReading& reading, AutomaticBackup& backups)
    : window_(window),
      data_(data),
      device_(device),
      jobs_(jobs),
      prompt_(prompt),
      clock_(clock),
      chooser_(chooser),
      hooks_(std::move(hooks)),
      reading_(reading),
      backups_(backups) {}

CLoadingWnd* ProfileFileActions::savingWindow() const {
    return reading_.window();
}

QString ProfileFileActions::chooseOpen(ProfileKind kind) {
    const QString path = chooser_.openPath(window_.data(), kind);
    if (!path.isEmpty()) {
        OLOG("GetOpenFileName %s ok\n", qPrintable(path));
    }
    return path;
}

void ProfileFileActions::resumeSending() {
    resumeSendingWhenConnected(device_, hooks_.connected);
}

void ProfileFileActions::tellResult(ProfileResult result) {
    prompt_.tell("${tips}", profileMessageKey(result));
}

void ProfileFileActions::tellHeldValues(std::span<const ValueWarning> held) {
    if (!held.empty()) {
        prompt_.tell("${tips}", warningNotice(held));
    }
}

void ProfileFileActions::LoadSenceConfigFromFile() {
    OLOG("%s\n", "EqualizerManager::LoadSenceConfigFromFile");
    const QString path = chooseOpen(ProfileKind::Scene);
    if (path.isEmpty()) {
        return;
    }
    // Read into a copy: a file that fails half-way must not leave the model apart from the
    // window and the unit.
    auto scratch = std::make_unique<SceneProfile>(data_.live);
    std::vector<ValueWarning> held;
    const ProfileResult read = readSceneFile(toPath(path), *scratch, &held);
    if (read != ProfileResult::Ok) {
        tellResult(read);
        return;
    }
    tellHeldValues(held);
    placeOnUnitSteps(*scratch);
    keepUnitIdentity(data_.live, *scratch);
    if (!acceptUnprotectedOutputs(window_.data(), unprotectedOutputs(*scratch))) {
        return;
    }
    // A connected unit holds what the window holds (every edit went out as it was made), so
    // only the values that differ need writing.
    std::shared_ptr<const SceneProfile> known;
    if (hooks_.connected && hooks_.connected()) {
        known = std::make_shared<const SceneProfile>(data_.live);
    }
    data_.live = *scratch;
    postWindowMessage(window_.data(), msg::kOpenLoading);
    device_.DisableSend();
    auto snapshot = std::shared_ptr<const SceneProfile>(std::move(scratch));
    DspDevice& device = device_;
    jobs_.start(
        "SetCurSceneThread",
        [&device, snapshot, known] {
            if (known) {
                pushLiveDifference(device, *known, *snapshot);
            } else {
                pushLiveProfile(device, *snapshot);
            }
        },
        [this] {
            if (hooks_.refreshFromProfile) {
                hooks_.refreshFromProfile();
            }
            resumeSending();
            postWindowMessage(window_.data(), msg::kCloseLoading);
        });
}

void ProfileFileActions::SaveSenceConfigToFile() {
    OLOG("%s\n", "EqualizerManager::SaveSenceConfigToFile");
    const QString path = chooser_.savePath(window_.data(), ProfileKind::Scene);
    if (path.isEmpty()) {
        return;
    }
    OLOG("GetOpenFileName %s ok\n", qPrintable(path));
    tellResult(writeSceneFile(data_.live, toPath(path)));
}

void ProfileFileActions::LoadWholeConfigFromFile() {
    OLOG("%s\n", "EqualizerManager::LoadWholeConfigFromFile");
    const QString path = chooseOpen(ProfileKind::Whole);
    if (path.isEmpty()) {
        return;
    }
    auto scratch = std::make_unique<EqualizerData>(data_);
    std::vector<ValueWarning> held;
    const ProfileResult read = readWholeFile(toPath(path), *scratch, &held);
    if (read != ProfileResult::Ok) {
        tellResult(read);
        return;
    }
    tellHeldValues(held);
    placeOnUnitSteps(*scratch);
    keepUnitIdentity(data_.live, scratch->live);
    if (!acceptUnprotectedOutputs(window_.data(), unprotectedOutputs(scratch->live))) {
        return;
    }
    auto snapshot = std::shared_ptr<const EqualizerData>(std::move(scratch));
    if (!hooks_.connected || !hooks_.connected()) {
        pushWhole(snapshot);
        return;
    }
    backups_.askThenRun(QStringLiteral("${whole_load_ask}"),
                        [this, snapshot] { pushWhole(snapshot); });
}

void ProfileFileActions::pushWhole(std::shared_ptr<const EqualizerData> snapshot) {
    std::shared_ptr<const SceneProfile> known;
    if (hooks_.connected && hooks_.connected()) {
        known = std::make_shared<const SceneProfile>(data_.live);
    }
    data_ = *snapshot;
    postWindowMessage(window_.data(), msg::kOpenLoading);
    device_.DisableSend();
    DspDevice& device = device_;
    Clock& clock = clock_;
    QPointer<ProfileFileActions> self(this);
    auto result = std::make_shared<DspResult>(DspResult::Ok);
    jobs_.start(
        "SetWholeProfileThread",
        [&device, &clock, snapshot, known, self, result] {
            *result = pushWholeUnit(device, clock, *snapshot, {}, known.get());
            // The window shows the pushed profile while the unit stores it.
            QMetaObject::invokeMethod(
                self.data(),
                [self] {
                    if (self && self->hooks_.refreshFromProfile) {
                        self->hooks_.refreshFromProfile();
                    }
                },
                Qt::QueuedConnection);
            clock.sleepFor(kWholePushSettleTime);
        },
        [this, result] {
            resumeSending();
            postWindowMessage(window_.data(), msg::kCloseLoading);
            prompt_.tell("${tips}", wholeLoadMessageKey(*result));
        });
}

void ProfileFileActions::SaveWholeConfigToFile() {
    OLOG("%s\n", "EqualizerManager::SaveWholeConfigToFile");
    const QString path = chooser_.savePath(window_.data(), ProfileKind::Whole);
    if (path.isEmpty()) {
        return;
    }
    OLOG("GetOpenFileName %s ok\n", qPrintable(path));
    reading_.start([this, path](WholeUnitReading::Outcome outcome) {
        switch (outcome) {
            case WholeUnitReading::Outcome::Cancelled:
                OLOG("SaveWholeSceneThread cancelled, no file written\n");
                return;
            case WholeUnitReading::Outcome::Failed:
                // A partial read would save a file that does not match the unit.
                prompt_.tell("${tips}", "${device_connect_fail}");
                return;
            case WholeUnitReading::Outcome::Read:
                tellResult(
                    writeWholeFile(data_.live, data_.storedScenes, data_.sceneNames, toPath(path)));
                return;
        }
    });
}

}  // namespace oberin
