#include "app/profile_file_actions.h"

#include <QMetaObject>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <utility>
#include <vector>

#include "app/job_thread.h"
#include "app/resume_sending.h"
#include "common/debug_log.h"
#include "device/clock.h"
#include "device/dsp_device.h"
#include "formats/profile_file.h"
#include "manager/user_prompt.h"
#include "model/unit_steps.h"
#include "transfer/unit_backup.h"
#include "transfer/unit_push.h"
#include "ui/window_message.h"

namespace oberin {
namespace {

std::filesystem::path toPath(const QString& s) {
    return std::filesystem::path(s.toStdU16String());
}

// The text of the whole-unit save's window: the exchanges done and planned.
const QString kWholeSaveProgress = QStringLiteral("${whole_save_progress}");

// A whole-unit save's reading: the user's cancel (GUI thread) and what the reading found (job).
struct WholeSaveRun {
    std::atomic<bool> cancel{false};
    ReadbackResult result = ReadbackResult::Read;
};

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

// The identity of the connected unit is no file's business: a loaded profile keeps it.
void keepIdentity(const SceneProfile& from, SceneProfile& to) {
    to.modelCode = from.modelCode;
    to.masterVersion = from.masterVersion;
    to.slaveVersion = from.slaveVersion;
    to.flashVersion = from.flashVersion;
    to.aux = from.aux;
}

}  // namespace

ProfileFileActions::ProfileFileActions(QWidget* window, EqualizerData& data, DspDevice& device,
                                       JobThread& jobs, UserPrompt& prompt, Clock& clock,
                                       ProfileFileChooser& chooser, Hooks hooks)
    : window_(window),
      data_(data),
      device_(device),
      jobs_(jobs),
      prompt_(prompt),
      clock_(clock),
      chooser_(chooser),
      hooks_(std::move(hooks)),
      saving_(window) {}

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
    keepIdentity(data_.live, *scratch);
    data_.live = *scratch;
    postWindowMessage(window_.data(), msg::kOpenLoading);
    device_.DisableSend();
    auto snapshot = std::shared_ptr<const SceneProfile>(std::move(scratch));
    DspDevice& device = device_;
    jobs_.start(
        "SetCurSceneThread", [&device, snapshot] { pushLiveProfile(device, *snapshot); },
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
    keepIdentity(data_.live, scratch->live);
    data_ = *scratch;
    postWindowMessage(window_.data(), msg::kOpenLoading);
    device_.DisableSend();
    auto snapshot = std::shared_ptr<const EqualizerData>(std::move(scratch));
    DspDevice& device = device_;
    Clock& clock = clock_;
    QPointer<ProfileFileActions> self(this);
    auto result = std::make_shared<DspResult>(DspResult::Ok);
    jobs_.start(
        "SetWholeProfileThread",
        [&device, &clock, snapshot, self, result] {
            *result = pushWholeUnit(device, clock, *snapshot);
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
    // The reading takes a while (a second per stored scene and hundreds of exchanges): its window
    // counts them and can give up before anything is written.
    auto run = std::make_shared<WholeSaveRun>();
    saving_.open();
    CLoadingWnd* saving = saving_.window();
    saving->showProgress(kWholeSaveProgress, 0, wholeUnitReadExchanges());
    saving->offerCancel();
    connect(saving, &QDialog::finished, this, [run](int result) {
        if (result == 0) {
            run->cancel.store(true);
        }
    });
    device_.DisableSend();
    DspDevice& device = device_;
    Clock& clock = clock_;
    QPointer<ProfileFileActions> self(this);
    const TransferProgress progress = [self](int done, int total) {
        QMetaObject::invokeMethod(
            self.data(),
            [self, done, total] {
                if (self && self->saving_.window() != nullptr) {
                    self->saving_.window()->showProgress(kWholeSaveProgress, done, total);
                }
            },
            Qt::QueuedConnection);
    };
    jobs_.start(
        "SaveWholeSceneThread",
        [&device, &clock, run, progress] {
            run->result = readWholeUnit(device, clock, progress, nullptr, &run->cancel);
        },
        // Runs after every record the reading brought back is in the model.
        [this, run, path] {
            if (hooks_.refreshFromProfile) {
                hooks_.refreshFromProfile();
            }
            resumeSending();
            saving_.close();
            if (run->cancel.load()) {
                OLOG("SaveWholeSceneThread cancelled, no file written\n");
                return;
            }
            if (run->result != ReadbackResult::Read) {
                // A partial read would save a file that does not match the unit.
                prompt_.tell("${tips}", "${device_connect_fail}");
                return;
            }
            tellResult(
                writeWholeFile(data_.live, data_.storedScenes, data_.sceneNames, toPath(path)));
        });
}

}  // namespace oberin
