#pragma once

#include <string>

#include "model/scene_profile.h"

namespace oberin {

// What a profile accepted from a file must allow: every channel's curves compute to finite
// values, and every value the unit would be sent is finite and fits its field (frequencies
// their 16 bits, a Q its whole-number byte) and is within the unit's limits as it reaches the
// encoders of the commands. Computes the curves into `profile`; returns a
// description of the first fault, empty when there is none.
std::string drawAndSendFault(SceneProfile& profile);

}  // namespace oberin
