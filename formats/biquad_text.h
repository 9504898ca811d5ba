#pragma once

#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "formats/parsed.h"
#include "response/biquad.h"

namespace oberin {

// Coefficient text of hardware DSP tools: per section a "biquad1," line and then "b0=...,"
// "b1=...," "b2=...," "a1=...," "a2=...," lines, or all on the section's line. Those tools give
// a1 and a2 the opposite sign to H(z) = (b0 + b1/z + b2/z^2) / (1 + a1/z + a2/z^2); the reader
// and writer turn them round, so every Biquad here holds the signs of that formula.
Parsed<std::vector<Biquad>> parseBiquadText(std::string_view text);
Parsed<std::vector<Biquad>> readBiquadFile(const std::filesystem::path& path);

// The multi-line form, sections numbered from 1, coefficients with 17 significant digits.
std::string biquadText(std::span<const Biquad> sections);

}  // namespace oberin
