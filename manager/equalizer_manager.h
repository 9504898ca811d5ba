#pragma once

#include <memory>
#include <optional>

#include "manager/band_editor.h"
#include "manager/control_access.h"
#include "manager/control_event.h"
#include "manager/crossover_editor.h"
#include "manager/edit_context.h"
#include "manager/equalizer_view.h"
#include "manager/graph_refresh.h"
#include "manager/level_editor.h"
#include "manager/manager_routes.h"
#include "manager/output_editor.h"
#include "manager/routing_editor.h"
#include "manager/tune_history.h"
#include "manager/tune_snapshots.h"
#include "manager/unit_sync.h"
#include "model/equalizer_data.h"

namespace oberin {

class DspDevice;
class LinkChooser;
class UserPrompt;

// The owner of the live model and of the editing concerns that change it: bands, crossovers,
// levels, output assignment and links, input routing and the graph refresh. The window hands it
// every control notification it does not handle itself; the concerns' routes turn them into edits
// of the model, the controls, the graph and the unit.
//
// GUI thread only. Edits are queued for the unit, so none waits for it; while no unit is
// connected (sending disabled) they change the model and the controls alone.
class EqualizerManager {
public:
    EqualizerManager(DspDevice& device, ControlAccess& controls, EqualizerView& view,
                     UserPrompt& prompt, LinkChooser& linkChooser);
    ~EqualizerManager();
    EqualizerManager(const EqualizerManager&) = delete;
    EqualizerManager& operator=(const EqualizerManager&) = delete;

    // Routes a notification to its edit; false when no route takes it.
    bool handle(const ControlEvent& e);

    // Makes `channel` the one the panel edits and shows it in every control and in the graph:
    // its selector (and its partner's while linked), its speaker indicators, bands, crossover
    // and bypass button. A channel outside 0-5 is ignored.
    void selectChannel(int channel);
    // Shows the whole model again: every curve, the assignments, links, routing and source,
    // and the current channel in every control.
    void refreshAll();

    // A record the unit reported: to the model, and for the live scene to the controls it
    // touches. A value the unit changed on its own while connected (its volume knob, its
    // remote) is a step of its own, so that undoing the user's next step never sends it back;
    // the records of a readback (sending paused) are recorded by whoever ran it, as one step.
    void onUnitRecord(const UnitRecord& record);
    // Every control from the live profile (after a push or a scene change); a tune that
    // changed is a step of the history.
    void refreshFromProfile() {
        sync_.refreshFromProfile();
        history_.record(ctx_.live(), "${tune_step_loaded}");
    }

    // The unit is connected and ready: edits are sent from now on.
    void unitConnected();
    // The unit is gone: edits change the model and the controls only.
    void unitDisconnected();
    // Sending was resumed after a readback: the unit gets what it was owed meanwhile.
    void sendingResumed() { sync_.sendingResumed(); }

    // --- The tune's history ---
    // Records what changed the live tune since the history last saw it, as one step called
    // `label` (for changes made by other paths than the controls: a loaded file or scene, an
    // applied calibration, a readback that found the unit different). False when nothing did.
    bool recordStep(const std::string& label = {}) { return history_.record(ctx_.live(), label); }
    // Takes the tune back one step (forward again), shows it everywhere and sends the unit only
    // the writes that differ. False when there was no step.
    bool undo();
    bool redo();
    // Takes the live tune to the values of `target` as one step called `label`, shows it
    // everywhere and sends the unit only the writes that differ. False when the tune already
    // was `target`'s.
    bool takeTune(const SceneProfile& target, const std::string& label);
    // A drag, a held key or a slider from press to release is one step.
    void beginGesture() { history_.beginGesture(); }
    void endGesture();
    TuneHistory& history() { return history_; }

    // --- Snapshots and A/B ---
    TuneSnapshots& snapshots() { return snapshots_; }
    // Plays the snapshot in `slot`: the live tune becomes it (one step of the history) and the
    // unit gets only the writes that differ. With `matchLoudness`, B plays at the main volume
    // that makes it as loud as A at A's (and A at its own). nullopt when the slot is empty.
    std::optional<AbSwitch> playSnapshot(TuneSnapshots::Slot slot, bool matchLoudness);
    // Starts the history afresh at the tune as it is (nothing to undo).
    void restartHistory() { history_.restart(ctx_.live()); }

    EqualizerData& data() { return *data_; }
    const EqualizerData& data() const { return *data_; }
    int currentChannel() const { return ctx_.currentChannel; }
    BandEditor& bands() { return bands_; }
    CrossoverEditor& crossovers() { return crossovers_; }
    LevelEditor& levels() { return levels_; }
    GraphRefresh& graph() { return graph_; }
    OutputEditor& outputs() { return outputs_; }
    RoutingEditor& routing() { return routing_; }
    UnitSync& sync() { return sync_; }

private:
    void addRoutes();
    void refreshControls();
    // The controls' state when the window opens, before any unit is read.
    void startUp();
    // After the history moved the live tune from `known`: every control, and the writes.
    void showHistoryMove(const SceneProfile& known);

    std::unique_ptr<EqualizerData> data_;
    EditContext ctx_;
    GraphRefresh graph_;
    BandEditor bands_;
    CrossoverEditor crossovers_;
    LevelEditor levels_;
    OutputEditor outputs_;
    RoutingEditor routing_;
    UnitSync sync_;
    ManagerRoutes routes_;
    TuneHistory history_;
    TuneSnapshots snapshots_;
};

}  // namespace oberin
