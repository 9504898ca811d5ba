#pragma once

#include <array>
#include <cstdint>

#include "model/audio_constants.h"

namespace oberin {

// The units a channel delay is shown and typed in. The model always keeps milliseconds
// (0-15 ms); the other units map that range onto whole numbers: 519 cm and 204 inches (sound
// covers 34.6 cm, 13.6 inches per millisecond).
enum class DelayUnit : std::uint8_t { Milliseconds = 0, Centimetres = 1, Inches = 2 };

inline constexpr int kDelayUnitCount = 3;

// The largest whole value of each unit (milliseconds: 15).
inline constexpr std::array<int, kDelayUnitCount> kDelayUnitMax = {static_cast<int>(kMaxDelayMs),
                                                                   kMaxDelayCm, kMaxDelayInch};

// The unit of a combo item; an index that names none is milliseconds.
DelayUnit delayUnitOfIndex(int index);

// A value typed in `unit`: what the field shows back and the delay it stands for. Milliseconds
// are held within 0-15; centimetres and inches are cut to a whole number within their range.
struct TypedDelay {
    double shown = 0.0;
    float ms = 0.0f;
};
TypedDelay delayFromTyped(double typed, DelayUnit unit);

// A delay of `microseconds` in whole centimetres or inches, rounded (milliseconds: whole
// milliseconds, rounded).
int delayInUnit(int microseconds, DelayUnit unit);

// The whole microseconds of a delay, cut as the unit's encoding cuts them.
int delayMicroseconds(float ms);

}  // namespace oberin
