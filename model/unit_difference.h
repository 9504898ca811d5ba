#pragma once

#include <string>
#include <vector>

#include "model/equalizer_data.h"

namespace oberin {

// Every value where scene `to` differs from scene `from`, one line each in the window's words
// (language keys), "CH2 ${limit_band} 7 ${limit_band_gain}: 0 → -3".
std::vector<std::string> sceneDifference(const SceneProfile& from, const SceneProfile& to);

// The same for two whole units: the live setting, then each stored scene and its name, every
// line led by where it is ("${tune_live}: ...", "${limit_stored_scene} 3: ...").
std::vector<std::string> unitDifference(const EqualizerData& from, const EqualizerData& to);

}  // namespace oberin
