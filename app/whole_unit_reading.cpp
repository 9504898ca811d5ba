/*
 * Reads the whole unit on the job thread behind a cancellable loading window: start turns sending
 * off, the job runs readWholeUnit with progress queued back to the GUI thread, and the finishing
 * callback refreshes the controls, resumes sending when connected, closes the window and reports
 * one Outcome.
 */
#include "app/whole_unit_reading.h"

#include <QMetaObject>
#include <QPointer>
#include <atomic>
#include <memory>
#include <utility>

#include "app/job_thread.h"
#include "app/resume_sending.h"
#include "common/debug_log.h"
#include "device/clock.h"
#include "device/dsp_device.h"
#include "transfer/unit_backup.h"

namespace oberin {
namespace {

// The text of the loading window: the exchanges done and planned.
const QString kReadProgress = QStringLiteral("${whole_save_progress}");

// One reading: the user's cancel (GUI thread) and what the reading found (job).
struct ReadingRun {
    // Set on the GUI thread when the loading window is dismissed, and read by readWholeUnit
    // through its pointer.
    std::atomic<bool> cancel{false};
    ReadbackResult result = ReadbackResult::Read;
};

}  // namespace

WholeUnitReading::WholeUnitReading(QWidget* window, DspDevice& device, JobThread& jobs,
                                   Clock& clock, Hooks hooks)
    : device_(device), jobs_(jobs), clock_(clock), hooks_(std::move(hooks)), loading_(window) {}

void WholeUnitReading::start(std::function<void(Outcome)> done) {
    // Shared by the cancel handler, the job and the finishing callback, so it outlives whichever
    // of them ends last.
    auto run = std::make_shared<ReadingRun>();
    loading_.open();
    CLoadingWnd* loading = loading_.window();
    loading->showProgress(kReadProgress, 0, wholeUnitReadExchanges());
    loading->offerCancel();
    connect(loading, &QDialog::finished, this, [run](int result) {
        // Result 0, a rejected dialog, counts as the user's cancel.
        if (result == 0) {
            run->cancel.store(true);
        }
    });
    device_.DisableSend();
    DspDevice& device = device_;
    Clock& clock = clock_;
    QPointer<WholeUnitReading> self(this);
    // Runs on the job thread; the counts are queued to the GUI thread, where the guard drops them
    // once this object or its loading window is gone.
    const TransferProgress progress = [self](int doneCount, int total) {
        QMetaObject::invokeMethod(
            self.data(),
            [self, doneCount, total] {
                if (self && self->loading_.window() != nullptr) {
                    self->loading_.window()->showProgress(kReadProgress, doneCount, total);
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
        [this, run, done = std::move(done)] {
            if (hooks_.refreshFromProfile) {
                hooks_.refreshFromProfile();
            }
            resumeSendingWhenConnected(device_, hooks_.connected);
            loading_.close();
            // A cancel outranks the result: a reading the user stopped is reported Cancelled
            // whatever readWholeUnit returned.
            if (run->cancel.load()) {
                OLOG("SaveWholeSceneThread cancelled\n");
                done(Outcome::Cancelled);
                return;
            }
            // A partial read does not match the unit.
            done(run->result == ReadbackResult::Read ? Outcome::Read : Outcome::Failed);
        });
}

}  // namespace oberin
