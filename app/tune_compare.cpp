#include "app/tune_compare.h"

#include <QFileInfo>
#include <filesystem>
#include <memory>
#include <vector>

#include "app/file_locations.h"
#include "app/job_thread.h"
#include "app/resume_sending.h"
#include "common/debug_log.h"
#include "device/dsp_device.h"
#include "dialogs/compare_wnd.h"
#include "dialogs/risk_questions.h"
#include "formats/profile_file.h"
#include "manager/equalizer_manager.h"
#include "manager/user_prompt.h"
#include "model/speaker_protection.h"
#include "model/tune_values.h"
#include "model/unit_steps.h"
#include "transfer/unit_readback.h"
#include "ui/keyed_text.h"
#include "ui/window_message.h"

namespace oberin {
namespace {

constexpr const char* kUnitReadStep = "${tune_step_unit_read}";

// The tune a profile file holds: a scene file's scene, a whole-unit file's live setting; on the
// unit's steps and with the connected unit's identity, as a load would make it.
ProfileResult readTune(const QString& path, const EqualizerData& window, SceneProfile& tune,
                       std::vector<ValueWarning>& held) {
    const std::filesystem::path file = toPath(path);
    ProfileResult read = ProfileResult::Ok;
    if (QFileInfo(path).suffix().compare(QStringLiteral("wpf"), Qt::CaseInsensitive) == 0) {
        auto whole = std::make_unique<EqualizerData>(window);
        read = readWholeFile(file, *whole, &held);
        tune = whole->live;
    } else {
        tune = window.live;
        read = readSceneFile(file, tune, &held);
    }
    placeOnUnitSteps(tune);
    keepUnitIdentity(window.live, tune);
    return read;
}

}  // namespace

TuneCompare::TuneCompare(const Setup& setup) : setup_(setup) {}

void TuneCompare::addRoutes(ui::RouteTable& menuRoutes) {
    const QStringList click{ui::notify::kClick};
    menuRoutes
        .add(click, ui::NameMatch::Is, {QStringLiteral("scene_item_compare_unit")},
             [this](const ui::Notification&) { compareWithUnit(); })
        .add(click, ui::NameMatch::Is, {QStringLiteral("scene_item_compare_file")},
             [this](const ui::Notification&) { compareWithFile(); });
}

void TuneCompare::compareWithUnit() {
    if (!setup_.connected || !setup_.connected()) {
        setup_.prompt->tell("${tips}", "${compare_needs_unit}");
        return;
    }
    OLOG("compare with unit\n");
    // What the window sent is recorded before the unit's answers overwrite it.
    setup_.manager->recordStep();
    // The records that follow fill the window; their notifications must not echo to the unit.
    setup_.device->DisableSend();
    postWindowMessage(setup_.window, msg::kOpenLoading);
    auto read = std::make_shared<bool>(false);
    DspDevice& device = *setup_.device;
    setup_.jobs->start(
        "CompareThread",
        [&device, read] { *read = readLiveSetting(device) == ReadbackResult::Read; },
        [this, read] { unitRead(*read); });
}

void TuneCompare::unitRead(bool read) {
    EqualizerManager& manager = *setup_.manager;
    manager.refreshAll();
    manager.sync().tellHeldValues();
    const bool differs = manager.recordStep(kUnitReadStep);
    postWindowMessage(setup_.window, msg::kCloseLoading);
    if (!read) {
        // Silent or gone part-way: the window must not go on claiming a connection to it.
        postWindowMessage(setup_.window, msg::kDisconnect);
        setup_.prompt->tell("${tips}", "${device_connect_fail}");
    } else {
        resumeSendingWhenConnected(*setup_.device, setup_.connected);
        manager.sendingResumed();
        if (differs) {
            askAboutUnitRead();
        } else {
            setup_.prompt->tell("${tips}", "${compare_same_unit}");
        }
    }
    if (setup_.historyChanged) {
        setup_.historyChanged();
    }
}

void TuneCompare::askAboutUnitRead() {
    EqualizerManager& manager = *setup_.manager;
    const TuneStep* step = manager.history().lastStep();
    if (step == nullptr) {
        return;
    }
    // The step's values before are the window's, after the unit's.
    const std::vector<TuneChange> changes = step->changes;
    const CCompareWnd::View view{
        QStringLiteral("${unit_differs_title}"),
        ui::formatKeyed(QStringLiteral("${unit_differs_tips}"), {QString::number(changes.size())}),
        QStringLiteral("${compare_unit}"), QStringLiteral("${take_unit}")};
    if (CCompareWnd::run(setup_.window, view, changes) == CCompareWnd::KeepWindow) {
        manager.undo();
    }
    if (setup_.historyChanged) {
        setup_.historyChanged();
    }
}

void TuneCompare::compareWithFile() {
    ProfileFileChooser& chooser = setup_.chooser != nullptr ? *setup_.chooser : dialogs_;
    const QString path = chooser.openPath(setup_.window, ProfileKind::Scene);
    if (path.isEmpty()) {
        return;
    }
    OLOG("compare with file %s\n", qPrintable(path));
    EqualizerManager& manager = *setup_.manager;
    auto tune = std::make_unique<SceneProfile>();
    std::vector<ValueWarning> held;
    const ProfileResult read = readTune(path, manager.data(), *tune, held);
    if (read != ProfileResult::Ok) {
        setup_.prompt->tell("${tips}", profileMessageKey(read));
        return;
    }
    if (!held.empty()) {
        setup_.prompt->tell("${tips}", warningNotice(held));
    }
    const std::vector<TuneChange> changes = tuneDifference(manager.data().live, *tune);
    if (changes.empty()) {
        setup_.prompt->tell("${tips}", "${compare_same_file}");
        return;
    }
    const CCompareWnd::View view{
        QStringLiteral("${compare_file_title}"),
        ui::formatKeyed(QStringLiteral("${compare_file_tips}"),
                        {QString::number(changes.size()), QFileInfo(path).fileName()}),
        QStringLiteral("${compare_file}"), QStringLiteral("${take_file}")};
    if (CCompareWnd::run(setup_.window, view, changes) != CCompareWnd::TakeOther) {
        return;
    }
    if (!acceptUnprotectedOutputs(setup_.window, unprotectedOutputs(*tune))) {
        return;
    }
    manager.takeTune(*tune, "${tune_step_file}");
    if (setup_.historyChanged) {
        setup_.historyChanged();
    }
}

}  // namespace oberin
