#pragma once

#include <string>

namespace oberin {

// A control's text from a printf-style format ("%dHz", "%.3f"): the manager writes every value
// it shows through this, so the formats stay next to the values.
std::string controlText(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace oberin
