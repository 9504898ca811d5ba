#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace oberin {

struct EqBand;

// Rules on typed and stepped values shared by the band and crossover editors.

// True for an integer frequency within 20-20000 Hz.
bool isValidFrequency(int64_t hz);

// Readers of typed values. Each gives nullopt when the text holds no number at all ("abc", "",
// " ", "-", "k5"): such a text is never a value, so the caller keeps what it had. Text after the
// number is ignored ("120Hz", "-12dB"); values beyond the int range saturate.

// The frequency typed into an edit box. A "k" or "K" after the first character means
// thousands with one digit of hundreds after it ("2k5" is 2500, "1k" is 1000); otherwise the
// leading integer of the text ("120Hz" is 120; "k5" has none). The range is not checked here.
std::optional<int32_t> readFrequencyText(std::string_view text);

// The leading number of a typed value cut to its whole part toward zero: "-12dB" is -12, "12,5"
// and "3.9" read as 12 and 3, "1e9" as 1000000000; beyond the int range it saturates.
std::optional<int32_t> readIntegerText(std::string_view text);

// The leading real number of a typed value ("1.5ms" is 1.5, "34.6" is 34.6). A decimal comma
// counts as a decimal point ("12,5" is 12.5), as users of comma locales type it. The value is
// always finite: "nan" and "inf" are no number, and a number too large for a double is held at
// the largest one of its sign.
std::optional<double> readRealText(std::string_view text);

// Q limited to 0.5-9.0.
float limitQ(float q);

// True for a Q within 0.5-9.0; never for a NaN.
bool isValidQ(float q);

// One step of the logarithmic frequency scale: 20-20000 Hz in 200 equal steps of log10(f).
// Moves one step up or down from the step that holds `hz`, two when one step rounds back to
// `hz`; never leaves 20-20000 Hz. A value outside that range is taken at the nearest end.
int32_t logFrequencyStep(int32_t hz, bool up);

// The input noise threshold held within -61 (off) to -40 dB.
int32_t limitInputThreshold(int64_t db);

// A channel's EQ is flat when the absolute band gains sum to less than 0.01 dB.
bool isEqFlat(std::span<const EqBand> bands);

}  // namespace oberin
