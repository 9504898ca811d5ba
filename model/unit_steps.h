#pragma once

namespace oberin {

struct SceneProfile;
struct EqualizerData;

// The steps the unit keeps its values in: EQ Q and gain in tenths, delays in thousandths of a
// millisecond. What the window shows, what the model holds and what a frame carries all go
// through these first, so the three agree with what the unit reads back. The nearest step is
// taken (a dragged Q of 2.89 is 2.9); the frame encoders then cut a value that is already on
// a step to that same step.

inline constexpr float kQStep = 0.1f;
inline constexpr float kGainStep = 0.1f;
inline constexpr int kDelayStepsPerMs = 1000;

// Q on the nearest tenth within 0.5-9.0.
float qOnUnitStep(float q);

// An EQ gain on the nearest tenth of a dB.
float gainOnUnitStep(float db);

// A delay on the nearest thousandth of a millisecond, within 0-15 ms.
float delayOnUnitStep(double ms);

// The delay in whole thousandths of a millisecond (microseconds); a delay on its step counts
// as that step, whatever rounding error its float carries.
int delayMicroseconds(float ms);

// Every band's Q and gain and every channel's delay of a profile put on the unit's steps, as a
// profile read from a file is before it reaches the model and the unit: a file written by
// another program (or an older build) may hold 2.89, which the window would show while the
// unit kept 2.8.
void placeOnUnitSteps(SceneProfile& profile);
void placeOnUnitSteps(EqualizerData& data);

}  // namespace oberin
