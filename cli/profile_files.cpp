#include "cli/profile_files.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>

namespace oberin::cli {

ProfileKind kindOf(const std::string& file) {
    std::string ext = std::filesystem::path(file).extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (ext == ".spf") {
        return ProfileKind::Scene;
    }
    if (ext == ".wpf") {
        return ProfileKind::Whole;
    }
    std::fprintf(stderr, "%s: the file name must end in .spf or .wpf\n", file.c_str());
    return ProfileKind::None;
}

}  // namespace oberin::cli
