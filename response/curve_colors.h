#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace oberin {

inline constexpr size_t kMaxCurveColors = 12;
inline constexpr uint32_t kDefaultCurveColor = 0xFF646464;

// A "#AARRGGBB" colour; the hexadecimal digits after the "#" up to the first other character
// (0 when there are none).
uint32_t parseArgb(std::string_view text);

// The skin's curve colour list, "#AARRGGBB #AARRGGBB ...": a leading "#" is skipped and the
// rest split at every " #". At most 12 colours are kept.
std::vector<uint32_t> parseCurveColors(std::string_view text);

// The colour of a background channel's curve: its configured colour or the default grey.
uint32_t curveColorOf(const std::vector<uint32_t>& colors, int channel);

}  // namespace oberin
