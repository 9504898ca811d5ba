#pragma once

#include <string>
#include <string_view>

namespace oberin {

// Wide text (UTF-32 on Linux) as UTF-8; code points that are not characters become U+FFFD.
std::string wideToUtf8(std::wstring_view text);

}  // namespace oberin
