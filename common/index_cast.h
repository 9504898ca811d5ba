#pragma once

#include <cstddef>

namespace oberin {

// The model counts outputs, bands and scenes in int, as the unit and the files do; the arrays
// holding them index in size_t. Callers check the range first.
constexpr std::size_t at(int index) {
    return static_cast<std::size_t>(index);
}

}  // namespace oberin
