#pragma once

#include <optional>
#include <string>
#include <utility>

namespace oberin {

// What a reader of an interchange file gives back: the value, or a sentence for the user that
// names the line at fault ("line 7: Q must be greater than 0"). Readers never throw, so a file
// from another tool cannot take the tuner down.
template <typename T>
struct Parsed {
    std::optional<T> value;
    std::string error;

    static Parsed failure(std::string why) { return {std::nullopt, std::move(why)}; }
    static Parsed success(T v) { return {std::move(v), {}}; }
    explicit operator bool() const { return value.has_value(); }
};

}  // namespace oberin
