/*
 * Builds the settings of a fresh unit: every scene slot holds a fresh scene, all names are erased,
 * two KTV items are preset and the remark is set.
 */
#include "sim/sim_state.h"

#include <algorithm>
#include <string_view>

namespace oberin::sim {
namespace {

constexpr std::string_view kFreshRemark = "KX470";
constexpr std::uint16_t kFreshMusicVolume = 60;
constexpr std::uint16_t kFreshHowling = 60;

}  // namespace

SimSettings freshSettings() {
    SimSettings s;
    s.scenes.fill(freshScene());
    for (SimSceneName& name : s.names) {
        name.fill(kErasedByte);
    }
    // ktv is indexed by item minus one, so these lines set items 2 and 3.
    s.ktv[1] = kFreshMusicVolume;
    s.ktv[2] = kFreshHowling;
    std::copy(kFreshRemark.begin(), kFreshRemark.end(), s.remark.bytes.begin());
    s.remark.length = static_cast<std::uint8_t>(kFreshRemark.size());
    return s;
}

}  // namespace oberin::sim
