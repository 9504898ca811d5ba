#include "app/snapshot_menu.h"
#include "app/file_locations.h"

#include <filesystem>
#include <memory>
#include <vector>

#include "app/job_thread.h"
#include "app/resume_sending.h"
#include "common/debug_log.h"
#include "device/dsp_device.h"
#include "dialogs/snapshot_wnd.h"
#include "formats/snapshot_file.h"
#include "manager/equalizer_manager.h"
#include "manager/user_prompt.h"
#include "model/scene_name.h"
#include "transfer/unit_readback.h"
#include "ui/keyed_text.h"
#include "ui/window_message.h"

namespace oberin {
namespace {

using Slot = TuneSnapshots::Slot;

// A stored scene as a tune to play live: its outputs, bands, crossovers, links and routing,
// with the live setting's volumes, source and threshold, which a stored scene does not carry.
SceneProfile storedSceneTune(const SceneProfile& stored, const SceneProfile& live) {
    SceneProfile tune = stored;
    keepUnitIdentity(live, tune);
    tune.currentSource = live.currentSource;
    tune.mainVolume = live.mainVolume;
    tune.subVolume = live.subVolume;
    tune.mainVolumeMute = live.mainVolumeMute;
    tune.inputThreshold = live.inputThreshold;
    return tune;
}

}  // namespace

SnapshotMenu::SnapshotMenu(const Setup& setup) : setup_(setup) {}

void SnapshotMenu::addRoutes(ui::RouteTable& menuRoutes) {
    menuRoutes.add({ui::notify::kClick}, ui::NameMatch::Is,
                   {QStringLiteral("scene_item_snapshots")},
                   [this](const ui::Notification&) { openWindow(); });
}

void SnapshotMenu::openWindow() {
    CSnapshotWnd::run(setup_.window, *this);
}

ProfileFileChooser& SnapshotMenu::chooser() {
    return setup_.chooser != nullptr ? *setup_.chooser : dialogs_;
}

TuneSnapshots& SnapshotMenu::snapshots() {
    return setup_.manager->snapshots();
}

const std::array<SceneName, kStoredScenes>& SnapshotMenu::sceneNames() {
    return setup_.manager->data().sceneNames;
}

void SnapshotMenu::keepCurrent(const std::string& name) {
    OLOG("keep snapshot %s\n", name.c_str());
    snapshots().take(name, setup_.manager->data().live);
    slotsChanged();
}

void SnapshotMenu::play(std::size_t index) {
    if (index >= snapshots().all().size()) {
        return;
    }
    // A copy: the tune played stays alive whatever the list does meanwhile.
    const TuneSnapshots::Snapshot chosen = snapshots().all()[index];
    OLOG("play snapshot %s\n", chosen.name.c_str());
    setup_.manager->takeTune(*chosen.tune, chosen.name);
    slotsChanged();
}

void SnapshotMenu::slotsChanged() {
    if (setup_.changed) {
        setup_.changed();
    }
}

void SnapshotMenu::keepStoredScene(int scene, std::function<void()> done) {
    if (!setup_.connected || !setup_.connected()) {
        setup_.prompt->tell("${tips}", "${snapshot_needs_unit}");
        done();
        return;
    }
    // The stored scene's records fill the model's copy of it; the live tune is not touched.
    setup_.device->DisableSend();
    postWindowMessage(setup_.window, msg::kOpenLoading);
    auto result = std::make_shared<ReadbackResult>(ReadbackResult::Read);
    DspDevice& device = *setup_.device;
    Clock& clock = *setup_.clock;
    setup_.jobs->start(
        "SnapshotSceneThread",
        [&device, &clock, scene, result] { *result = readStoredScene(device, clock, scene); },
        [this, scene, result, done = std::move(done)] {
            EqualizerManager& manager = *setup_.manager;
            manager.sync().tellHeldValues();
            postWindowMessage(setup_.window, msg::kCloseLoading);
            if (*result != ReadbackResult::Read) {
                postWindowMessage(setup_.window, msg::kDisconnect);
                setup_.prompt->tell("${tips}", "${device_connect_fail}");
                done();
                return;
            }
            resumeSendingWhenConnected(*setup_.device, setup_.connected);
            manager.sendingResumed();
            const auto at = static_cast<std::size_t>(scene - 1);
            const QString name = storedSceneTitle(scene, manager.data().sceneNames[at]);
            const auto tune = std::make_unique<SceneProfile>(
                storedSceneTune(manager.data().storedScenes[at], manager.data().live));
            snapshots().take(name.toStdString(), *tune);
            slotsChanged();
            done();
        });
}

void SnapshotMenu::open() {
    const QString path = chooser().openPath(setup_.window, ProfileKind::Snapshots);
    if (path.isEmpty()) {
        return;
    }
    TuneSet set;
    std::vector<ValueWarning> held;
    const ProfileResult read = readSnapshotFile(toPath(path), set, &held);
    if (read != ProfileResult::Ok) {
        setup_.prompt->tell("${tips}", profileMessageKey(read));
        return;
    }
    if (!held.empty()) {
        setup_.prompt->tell("${tips}", warningNotice(held));
    }
    std::vector<TuneSnapshots::Snapshot> kept;
    for (NamedTune& t : set.tunes) {
        auto tune = std::make_shared<SceneProfile>(*t.tune);
        keepUnitIdentity(setup_.manager->data().live, *tune);
        kept.push_back({t.name, std::move(tune)});
    }
    snapshots().replaceAll(std::move(kept));
    for (std::size_t i = 0; i < snapshots().all().size(); ++i) {
        const std::string& name = snapshots().all()[i].name;
        if (name == set.a) {
            snapshots().assign(Slot::A, i);
        }
        if (name == set.b) {
            snapshots().assign(Slot::B, i);
        }
    }
    slotsChanged();
}

void SnapshotMenu::save() {
    const QString path = chooser().savePath(setup_.window, ProfileKind::Snapshots);
    if (path.isEmpty()) {
        return;
    }
    TuneSet set;
    for (const TuneSnapshots::Snapshot& s : snapshots().all()) {
        set.tunes.push_back({s.name, s.tune});
    }
    for (const auto& [slot, name] : {std::pair{Slot::A, &set.a}, std::pair{Slot::B, &set.b}}) {
        if (const TuneSnapshots::Snapshot* in = snapshots().in(slot)) {
            *name = in->name;
        }
    }
    setup_.prompt->tell("${tips}", profileMessageKey(writeSnapshotFile(set, toPath(path))));
}

}  // namespace oberin
