#pragma once

#include <span>
#include <string>
#include <vector>

namespace oberin::cli {

// The words of a command line cut at each "--": "a b -- c" gives {a b} and {c}; a "--" at
// the end gives an empty last part. The one place where the tool's chains are cut, for the
// device commands and for `call`'s own calls alike.
std::vector<std::span<const std::string>> splitAtSeparators(std::span<const std::string> words);

}  // namespace oberin::cli
