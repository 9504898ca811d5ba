#pragma once

#include <string>

namespace oberin {

// `value` with at least `minDecimals` decimals, and more where needed for reading it back to
// the very same double: files look as other tools write them ("321.0", "-1.90") and still
// round-trip exactly.
std::string fixedRoundTrip(double value, int minDecimals);

// The shortest text that reads back to the same double.
std::string shortestText(double value);

// `value` with 17 significant digits.
std::string seventeenDigits(double value);

}  // namespace oberin
