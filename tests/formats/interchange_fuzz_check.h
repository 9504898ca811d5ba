#pragma once

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <span>
#include <string_view>

namespace oberin::test {

// Stops the fuzzer with `what` when `holds` is false.
inline void require(bool holds, const char* what) {
    if (!holds) {
        std::fprintf(stderr, "accepted input broke: %s\n", what);
        std::abort();
    }
}

inline bool allFinite(std::span<const double> values) {
    for (const double v : values) {
        if (!std::isfinite(v)) {
            return false;
        }
    }
    return true;
}

inline bool finiteOrAbsent(const std::optional<double>& value) {
    return !value || std::isfinite(*value);
}

inline std::string_view fuzzText(const unsigned char* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

}  // namespace oberin::test
