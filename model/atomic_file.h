#pragma once

#include <filesystem>
#include <string_view>

namespace oberin {

// Writes `bytes` to a new file next to `path` and renames it over `path`, so a failed or
// interrupted save leaves the previous file as it was. Returns false when any step fails; the
// temporary file is then removed.
bool writeFileAtomically(const std::filesystem::path& path, std::string_view bytes);

}  // namespace oberin
