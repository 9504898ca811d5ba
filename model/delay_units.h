#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "model/audio_constants.h"

namespace oberin {

// The units a channel delay is shown and typed in. The model always keeps milliseconds
// (0-15 ms) on the unit's thousandths; the other units map that range onto 0-519 cm and
// 0-204 inches (sound covers 34.6 cm, 13.6 inches per millisecond), shown and typed with one
// decimal.
enum class DelayUnit : std::uint8_t { Milliseconds = 0, Centimetres = 1, Inches = 2 };

inline constexpr int kDelayUnitCount = 3;

// The largest whole value of each unit (milliseconds: 15).
inline constexpr std::array<int, kDelayUnitCount> kDelayUnitMax = {static_cast<int>(kMaxDelayMs),
                                                                   kMaxDelayCm, kMaxDelayInch};

// The unit of a combo item; an index that names none is milliseconds.
DelayUnit delayUnitOfIndex(int index);

// The delay a value typed in `unit` stands for, held within the unit's range: centimetres and
// inches are taken to their one decimal first, then every unit to the nearest thousandth of a
// millisecond the unit keeps.
float delayFromTyped(double typed, DelayUnit unit);

// The text a delay of `microseconds` shows in `unit`: "%.3f" milliseconds, or centimetres and
// inches with one decimal, rounded.
std::string delayText(int microseconds, DelayUnit unit);

}  // namespace oberin
