#pragma once

namespace oberin {

// The application's own version, shown in the about window and by the command-line tool.
inline constexpr const char* kApplicationVersion = OBERIN_VERSION;

}  // namespace oberin
