#pragma once

#include <cstddef>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/scene_profile.h"
#include "model/tune_values.h"

namespace oberin {

// One step of the history: what it is called and the values it changed.
struct TuneStep {
    std::string label;  // in the window's words, with language keys
    std::vector<TuneChange> changes;
};

// The history of the live tune, whatever changed it. The history keeps the tune as it last saw
// it; each record() compares the live tune with it and keeps the difference as one step, so a
// change that reaches the tune by any path is recorded at the next record(). Steps hold only
// the values they changed.
//
// While a gesture is open (a drag, a held key, a slider from press to release) every record()
// adds to one step. At most `limit` steps are kept: the oldest is dropped. A new step drops the
// steps that were undone.
class TuneHistory {
public:
    explicit TuneHistory(std::size_t limit = 1000);
    ~TuneHistory();
    TuneHistory(const TuneHistory&) = delete;
    TuneHistory& operator=(const TuneHistory&) = delete;

    // Forgets every step; `tune` is where the history starts.
    void restart(const SceneProfile& tune);

    // Records what changed since the history last saw the tune as a step called `label` (or,
    // when empty, by the one value it changed, else `severalLabel`, else the number of
    // values). False when nothing changed.
    bool record(const SceneProfile& tune, const std::string& label = {},
                const std::string& severalLabel = {});

    void beginGesture();
    void endGesture();
    bool inGesture() const { return gesture_; }

    bool canUndo() const { return !done_.empty(); }
    bool canRedo() const { return !undone_.empty(); }
    // The label of the step undo() or redo() would take; empty when there is none.
    std::string undoLabel() const;
    std::string redoLabel() const;

    // Takes the tune back before the last step (records any change not yet recorded first)
    // and returns that step; nullopt when there is nothing to undo.
    std::optional<TuneStep> undo(SceneProfile& tune);
    // Takes the tune forward again through the last undone step.
    std::optional<TuneStep> redo(SceneProfile& tune);

    std::size_t size() const { return done_.size(); }
    // The last step undo() would take; nullptr when there is none.
    const TuneStep* lastStep() const { return done_.empty() ? nullptr : &done_.back(); }
    std::size_t limit() const { return limit_; }

private:
    std::size_t limit_;
    std::unique_ptr<SceneProfile> seen_;
    std::deque<TuneStep> done_;
    std::vector<TuneStep> undone_;
    bool gesture_ = false;
    bool gestureHasStep_ = false;
};

// The label a step gets from its changes alone: the place of its one value, or the number of
// values it changed.
std::string stepLabel(const std::vector<TuneChange>& changes);
// True when the step changed one value the user meant (what follows from it aside).
bool namesOneValue(const std::vector<TuneChange>& changes);

}  // namespace oberin
