#pragma once

#include <optional>
#include <utility>
#include <vector>

#include "model/scene_profile.h"

namespace oberin {

// Which left/right output pairs to link, as the user chooses them in the link-selection
// window: each pair is (source channel, target channel); the target takes the source's
// settings. The GUI shows its window; tests answer from a script. GUI thread only.
class LinkChooser {
public:
    using Pairs = std::vector<std::pair<int, int>>;

    virtual ~LinkChooser() = default;

    // The pairs chosen (possibly none) when the user confirmed, nothing when cancelled.
    virtual std::optional<Pairs> choose(const SceneProfile& live) = 0;
};

}  // namespace oberin
