#pragma once

#include <string>
#include <string_view>

#include "model/equalizer_data.h"

namespace oberin {

// Scene names as the unit keeps them: eight UTF-16LE code units, no room for a terminator
// when all eight are used. A unit reports an erased name with 0xFFFF units.

inline constexpr std::size_t kSceneNameUnits = kSceneNameBytes / 2;

// True when the slot holds no name: its first unit is 0 or 0xFFFF.
bool sceneNameEmpty(const SceneName& name);

// The name's units up to the first 0 or 0xFFFF unit; empty for an empty slot.
std::u16string sceneNameText(const SceneName& name);

// The name as UTF-8; an unpaired surrogate becomes U+FFFD.
std::string sceneNameUtf8(const SceneName& name);

// A slot holding the first eight units of `text`, the rest zero. A character that would be cut
// in half (a surrogate pair across the end) is left out.
SceneName makeSceneName(std::u16string_view text);

}  // namespace oberin
