#pragma once

#include <vector>

#include "formats/eq_filter_text.h"
#include "response/biquad.h"

namespace oberin {

// Equalizer filter lines without a Q: shelves, high- and low-passes take the Q of the flattest
// second-order response, a notch a narrow one.
inline constexpr double kDefaultPassQ = 0.7071067811865476;
inline constexpr double kDefaultNotchQ = 30.0;

// What an equalizer filter line plays, as the cookbook section of its kind at 48000 Hz; none
// for an empty slot or a filter switched off.
std::vector<Biquad> sectionsOf(const EqFilter& filter);

}  // namespace oberin
