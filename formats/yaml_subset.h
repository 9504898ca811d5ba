#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "formats/parsed.h"

namespace oberin {

// A node of the small part of YAML the configuration reader takes: plain or quoted scalars,
// block and flow mappings, block and flow lists. Anchors, tags and multi-line scalars are not
// part of it. Scalars stay text; the reader of each field decides what they mean.
struct YamlNode {
    enum class Kind { Scalar, Map, List };
    Kind kind = Kind::Scalar;
    int line = 0;
    std::string scalar;
    std::vector<std::string> keys;  // of a Map, in file order
    std::vector<YamlNode> items;    // a Map's values (one per key) or a List's items

    // The value under `key` in a Map, or nothing.
    const YamlNode* find(std::string_view key) const;
};

// The top-level mapping of a YAML text (already checked to be text) with only the keys in
// `keep`; the others are skipped whole, their lines never read.
Parsed<YamlNode> parseYamlDocument(std::string_view text, std::span<const std::string_view> keep);

// `text` as a scalar that reads back the same: plain when it is safe so, quoted otherwise.
std::string yamlScalar(std::string_view text);

}  // namespace oberin
