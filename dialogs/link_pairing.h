#pragma once

#include <array>
#include <vector>

#include "model/audio_constants.h"

namespace oberin {

inline constexpr int kLinkChannels = kOutputChannels;

// A left/right output pair offered for linking: the channel whose settings are copied first,
// then its partner.
struct LinkPair {
    int source = -1;
    int target = -1;
    bool operator==(const LinkPair&) const = default;
};

// The partner of each output channel: the first other channel holding the mirror type
// (mirrorType) of its
// speaker type; -1 when there is none, when the channel is unassigned (type 0) or when its
// type has no mirror.
std::array<int, kLinkChannels> linkPartners(const std::array<int, kLinkChannels>& types);

// The pairs already linked: (j, k) for every channel j linked to k whose type is below k's.
std::vector<LinkPair> existingLinkPairs(const std::array<int, kLinkChannels>& types,
                                        const std::array<int, kLinkChannels>& links, bool linkMode);

// The pairs offered: (i, partner) for every channel with a partner whose type is below the
// partner's type (`lowerFirst`), or above it (the opposite direction).
std::vector<LinkPair> candidateLinkPairs(const std::array<int, kLinkChannels>& types,
                                         const std::array<int, kLinkChannels>& partners,
                                         bool lowerFirst);

}  // namespace oberin
