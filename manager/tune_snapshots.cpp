#include "manager/tune_snapshots.h"

#include <algorithm>

namespace oberin {

std::size_t TuneSnapshots::take(const std::string& name, const SceneProfile& tune) {
    auto kept = std::make_shared<const SceneProfile>(tune);
    const auto same = std::find_if(snapshots_.begin(), snapshots_.end(),
                                   [&](const Snapshot& s) { return s.name == name; });
    if (same != snapshots_.end()) {
        same->tune = std::move(kept);
        return static_cast<std::size_t>(same - snapshots_.begin());
    }
    snapshots_.push_back({name, std::move(kept)});
    return snapshots_.size() - 1;
}

void TuneSnapshots::remove(std::size_t index) {
    if (index >= snapshots_.size()) {
        return;
    }
    snapshots_.erase(snapshots_.begin() + static_cast<std::ptrdiff_t>(index));
    for (auto& slot : slots_) {
        if (slot && *slot == index) {
            slot.reset();
        } else if (slot && *slot > index) {
            --*slot;
        }
    }
}

void TuneSnapshots::replaceAll(std::vector<Snapshot> snapshots) {
    snapshots_ = std::move(snapshots);
    slots_ = {};
}

bool TuneSnapshots::assign(Slot slot, std::size_t index) {
    if (index >= snapshots_.size()) {
        return false;
    }
    slots_[static_cast<std::size_t>(slot)] = index;
    return true;
}

const TuneSnapshots::Snapshot* TuneSnapshots::in(Slot slot) const {
    const auto index = slots_[static_cast<std::size_t>(slot)];
    return index ? &snapshots_[*index] : nullptr;
}

}  // namespace oberin
