#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_set>

#include "model/scene_profile.h"

namespace oberin {

// Channels already found drawable and sendable. A channel's curves and the commands that carry
// it depend only on its settings, bands and speaker type, so a file whose scenes repeat a
// channel (most do: the stored scenes start as copies of each other), or a fuzz input that
// differs from an earlier one in a value or two, need not compute it again.
class CheckedChannels {
public:
    struct Key {
        ChannelSettings settings;
        BandArray bands{};
        int32_t speakerType = 0;
        friend bool operator==(const Key&, const Key&) = default;
    };

    bool contains(const Key& key) const { return keys_.contains(key); }
    // Bounded: a full memory forgets everything and starts again.
    void add(const Key& key);

private:
    struct Hash {
        std::size_t operator()(const Key& key) const;
    };
    std::unordered_set<Key, Hash> keys_;
};

// What a profile accepted from a file must allow: every channel's curves compute to finite
// values, and every value the unit would be sent is finite and fits its field (frequencies
// their 16 bits, a Q its whole-number byte) and is within the unit's limits as it reaches the
// encoders of the commands. Computes the curves into `profile`; returns a
// description of the first fault, empty when there is none.
// With `checked`, channels found there are skipped and faultless ones are added to it.
std::string drawAndSendFault(SceneProfile& profile, CheckedChannels* checked = nullptr);

}  // namespace oberin
