#pragma once

#include <string>
#include <utility>
#include <vector>

#include "model/scene_profile.h"

namespace oberin {

// Channels already found drawable and sendable. A channel's curves and values depend only on
// its settings and bands, so a whole file whose scenes repeat a channel (most do: the stored
// scenes start as copies of each other) need not compute its curves again.
using CheckedChannels = std::vector<std::pair<ChannelSettings, BandArray>>;

// What a profile accepted from a file must allow: every channel's curves compute to finite
// values, and every value the unit would be sent is finite and fits its field (frequencies
// their 16 bits, a Q its whole-number byte). Computes the curves into `profile`; returns a
// description of the first fault, empty when there is none.
// With `checked`, channels found there are skipped and faultless ones are added to it.
std::string drawAndSendFault(SceneProfile& profile, CheckedChannels* checked = nullptr);

}  // namespace oberin
