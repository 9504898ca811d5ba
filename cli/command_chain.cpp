#include "cli/command_chain.h"

namespace oberin::cli {

std::vector<std::span<const std::string>> splitAtSeparators(std::span<const std::string> words) {
    std::vector<std::span<const std::string>> parts;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= words.size(); ++i) {
        if (i == words.size() || words[i] == "--") {
            parts.push_back(words.subspan(start, i - start));
            start = i + 1;
        }
    }
    return parts;
}

}  // namespace oberin::cli
