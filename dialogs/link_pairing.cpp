#include "dialogs/link_pairing.h"

#include <algorithm>

#include "model/speaker_types.h"

namespace oberin {

std::array<int, kLinkChannels> linkPartners(const std::array<int, kLinkChannels>& types) {
    std::array<int32_t, kLinkChannels> outputs{};
    std::copy(types.begin(), types.end(), outputs.begin());
    return mirrorPartners(outputs);
}

std::vector<LinkPair> existingLinkPairs(const std::array<int, kLinkChannels>& types,
                                        const std::array<int, kLinkChannels>& links,
                                        bool linkMode) {
    std::vector<LinkPair> pairs;
    if (!linkMode) {
        return pairs;
    }
    for (int j = 0; j < kLinkChannels; ++j) {
        const int k = links[j];
        if (k >= 0 && k < kLinkChannels && types[j] < types[k]) {
            pairs.push_back({j, k});
        }
    }
    return pairs;
}

std::vector<LinkPair> candidateLinkPairs(const std::array<int, kLinkChannels>& types,
                                         const std::array<int, kLinkChannels>& partners,
                                         bool lowerFirst) {
    std::vector<LinkPair> pairs;
    for (int i = 0; i < kLinkChannels; ++i) {
        const int p = partners[i];
        if (p < 0) {
            continue;
        }
        if (lowerFirst ? types[i] < types[p] : types[p] < types[i]) {
            pairs.push_back({i, p});
        }
    }
    return pairs;
}

}  // namespace oberin
