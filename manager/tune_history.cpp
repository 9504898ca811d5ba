#include "manager/tune_history.h"

#include <algorithm>
#include <utility>

namespace oberin {
namespace {

// Adds `later` to the changes of an open gesture: a value changed again keeps its first
// `before`, and a value back where the gesture found it is no change at all.
void merge(std::vector<TuneChange>& changes, const std::vector<TuneChange>& later) {
    for (const TuneChange& c : later) {
        const auto at = std::lower_bound(
            changes.begin(), changes.end(), c.at,
            [](const TuneChange& existing, std::uint16_t where) { return existing.at < where; });
        if (at != changes.end() && at->at == c.at) {
            at->after = c.after;
            if (at->after == at->before) {
                changes.erase(at);
            }
        } else {
            changes.insert(at, c);
        }
    }
}

}  // namespace

namespace {

// What follows from an edit (the EQ no longer bypassed once a band moves, a filter's switches
// following its slope) does not name it.
bool follows(const TuneChange& c) {
    return c.place.item == TuneItem::EqBypass || c.place.item == TuneItem::ActiveFilters ||
           c.place.item == TuneItem::FilterBypass;
}

}  // namespace

bool namesOneValue(const std::vector<TuneChange>& changes) {
    return changes.size() == 1 ||
           std::count_if(changes.begin(), changes.end(),
                         [](const TuneChange& c) { return !follows(c); }) == 1;
}

std::string stepLabel(const std::vector<TuneChange>& changes) {
    if (changes.size() == 1) {
        return tunePlaceText(changes.front().place);
    }
    const auto named = std::find_if(changes.begin(), changes.end(),
                                    [](const TuneChange& c) { return !follows(c); });
    if (namesOneValue(changes)) {
        return tunePlaceText(named->place);
    }
    return "${tune_values_changed}: " + std::to_string(changes.size());
}

TuneHistory::TuneHistory(std::size_t limit)
    : limit_(std::max<std::size_t>(limit, 1)), seen_(std::make_unique<SceneProfile>()) {}

TuneHistory::~TuneHistory() = default;

void TuneHistory::restart(const SceneProfile& tune) {
    *seen_ = tune;
    done_.clear();
    undone_.clear();
    gestureHasStep_ = false;
}

bool TuneHistory::record(const SceneProfile& tune, const std::string& label,
                         const std::string& severalLabel) {
    std::vector<TuneChange> changes = tuneDifference(*seen_, tune);
    if (changes.empty()) {
        return false;
    }
    *seen_ = tune;
    undone_.clear();
    if (gesture_ && gestureHasStep_ && !done_.empty()) {
        TuneStep& step = done_.back();
        merge(step.changes, changes);
        if (step.changes.empty()) {  // the gesture came back where it started
            done_.pop_back();
            gestureHasStep_ = false;
        } else if (label.empty()) {
            step.label = stepLabel(step.changes);
        }
        return true;
    }
    std::string name = !label.empty()                                       ? label
                       : (!severalLabel.empty() && !namesOneValue(changes)) ? severalLabel
                                                                            : stepLabel(changes);
    done_.push_back({std::move(name), std::move(changes)});
    gestureHasStep_ = gesture_;
    if (done_.size() > limit_) {
        done_.pop_front();
    }
    return true;
}

void TuneHistory::beginGesture() {
    gesture_ = true;
    gestureHasStep_ = false;
}

void TuneHistory::endGesture() {
    gesture_ = false;
    gestureHasStep_ = false;
}

std::string TuneHistory::undoLabel() const {
    return done_.empty() ? std::string() : done_.back().label;
}

std::string TuneHistory::redoLabel() const {
    return undone_.empty() ? std::string() : undone_.back().label;
}

std::optional<TuneStep> TuneHistory::undo(SceneProfile& tune) {
    record(tune);
    if (done_.empty()) {
        return std::nullopt;
    }
    TuneStep step = std::move(done_.back());
    done_.pop_back();
    applyTuneChanges(tune, step.changes, TuneSide::Before);
    *seen_ = tune;
    gestureHasStep_ = false;
    undone_.push_back(step);
    return step;
}

std::optional<TuneStep> TuneHistory::redo(SceneProfile& tune) {
    if (!sameTune(*seen_, tune) || undone_.empty()) {
        // A change since the undo makes the undone steps history of another tune.
        record(tune);
        return std::nullopt;
    }
    TuneStep step = std::move(undone_.back());
    undone_.pop_back();
    applyTuneChanges(tune, step.changes, TuneSide::After);
    *seen_ = tune;
    gestureHasStep_ = false;
    done_.push_back(step);
    return step;
}

}  // namespace oberin
