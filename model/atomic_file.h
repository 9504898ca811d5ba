#pragma once

#include <filesystem>
#include <string_view>
#include <system_error>

namespace oberin {

// Writes `bytes` to a new file next to `path` and renames it over `path`, so a failed or
// interrupted save leaves the previous file as it was. Returns false when any step fails; the
// temporary file is then removed. The temporary file is ".NAME.tmpPID_N" beside NAME; one that
// an interrupted save left behind (its process gone) is removed by the next save of NAME.
bool writeFileAtomically(const std::filesystem::path& path, std::string_view bytes);

// Whether a save to `path` can succeed as far as can be known without writing it: the folder
// exists and takes a new file, and `path` is no folder. Empty when it can; else why not.
// Nothing is left behind.
std::error_code checkReplaceable(const std::filesystem::path& path);

}  // namespace oberin
