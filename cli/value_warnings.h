#pragma once

#include <cstdio>
#include <span>
#include <string_view>

#include "model/value_limits.h"

namespace oberin::cli {

// One line on `err` for each value held within its limits: "<what>: <path>: read <value>, used
// <value>" (warningLine; `wholeFile` for the paths of a whole-unit file).
void printWarnings(std::FILE* err, std::string_view what, std::span<const ValueWarning> warnings,
                   bool wholeFile);

}  // namespace oberin::cli
