#pragma once

#include <filesystem>
#include <string>

namespace oberin {

// The whole content of the file at `path` into `out`; false when it cannot be read (a folder
// included).
bool readFileText(const std::filesystem::path& path, std::string& out);

}  // namespace oberin
