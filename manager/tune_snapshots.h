#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/scene_profile.h"

namespace oberin {

// Named snapshots of the whole tune, kept for the session, and the two of them that A and B
// compare.
class TuneSnapshots {
public:
    enum class Slot { A, B };

    struct Snapshot {
        std::string name;
        std::shared_ptr<const SceneProfile> tune;
    };

    // Keeps `tune` as it is under `name`; a snapshot of the same name is replaced. Its index.
    std::size_t take(const std::string& name, const SceneProfile& tune);
    const std::vector<Snapshot>& all() const { return snapshots_; }

    // Forgets snapshot `index`; A or B holding it is emptied, the others keep theirs.
    void remove(std::size_t index);
    // Replaces every snapshot (a snapshot file opened); A and B are emptied.
    void replaceAll(std::vector<Snapshot> snapshots);

    // Puts snapshot `index` in A or B; false for an index that holds none.
    bool assign(Slot slot, std::size_t index);
    // The index of the snapshot in A or B, if one was put there.
    std::optional<std::size_t> indexIn(Slot slot) const {
        return slots_[static_cast<std::size_t>(slot)];
    }
    // The snapshot in A or B, if one was put there.
    const Snapshot* in(Slot slot) const;

private:
    std::vector<Snapshot> snapshots_;
    std::array<std::optional<std::size_t>, 2> slots_{};
};

// What an A/B switch did: the snapshot it played, and the main volume it played it at, which
// differs from the snapshot's own by `offsetDb` when the loudness was matched.
struct AbSwitch {
    TuneSnapshots::Slot slot = TuneSnapshots::Slot::A;
    int mainVolume = 0;
    int offsetDb = 0;
};

}  // namespace oberin
