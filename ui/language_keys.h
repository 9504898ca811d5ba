#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace oberin::ui {

// Replaces every "${key}" in `text` with the text `lookup(key)` gives (a pointer to the text,
// or null for an unknown key, which then stays as written). Qt-free so that the framework and
// the fake controls of tests resolve texts by the same rule.
template <typename Lookup>
std::string resolveKeys(std::string_view text, Lookup&& lookup) {
    std::string out;
    out.reserve(text.size());
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t open = text.find("${", pos);
        const std::size_t close =
            open == std::string_view::npos ? std::string_view::npos : text.find('}', open + 2);
        if (close == std::string_view::npos) {
            out.append(text.substr(pos));
            break;
        }
        out.append(text.substr(pos, open - pos));
        const std::string* found = lookup(text.substr(open + 2, close - open - 2));
        if (found != nullptr) {
            out.append(*found);
        } else {
            out.append(text.substr(open, close - open + 1));
        }
        pos = close + 1;
    }
    return out;
}

// The key names used in `text` ("${tips}" gives "tips"), in order of appearance.
inline std::vector<std::string> keysIn(std::string_view text) {
    std::vector<std::string> keys;
    std::size_t pos = 0;
    while ((pos = text.find("${", pos)) != std::string_view::npos) {
        const std::size_t close = text.find('}', pos + 2);
        if (close == std::string_view::npos) {
            break;
        }
        keys.emplace_back(text.substr(pos + 2, close - pos - 2));
        pos = close + 1;
    }
    return keys;
}

}  // namespace oberin::ui
