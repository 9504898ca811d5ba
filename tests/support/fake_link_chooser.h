#pragma once

#include <deque>
#include <optional>
#include <vector>

#include "manager/link_chooser.h"
#include "model/scene_profile.h"

namespace oberin {

// Answers the link choice from a script (cancelled when it runs out) and keeps the speaker
// types it was shown each time.
class FakeLinkChooser final : public LinkChooser {
public:
    std::deque<std::optional<Pairs>> answers;
    std::vector<ChannelInts> shown;

    std::optional<Pairs> choose(const SceneProfile& live) override {
        shown.push_back(live.outputs);
        if (answers.empty()) {
            return std::nullopt;
        }
        std::optional<Pairs> answer = answers.front();
        answers.pop_front();
        return answer;
    }
};

}  // namespace oberin
