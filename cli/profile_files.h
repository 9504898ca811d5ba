#pragma once

#include <string>

namespace oberin::cli {

enum class ProfileKind { None, Scene, Whole };

// The kind of profile a file name says (.spf one scene, .wpf the whole unit, in any case);
// None, with a sentence on standard error, for another name.
ProfileKind kindOf(const std::string& file);

}  // namespace oberin::cli
