#include "cli/profile_files.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "cli/language_texts.h"
#include "cli/value_warnings.h"
#include "formats/profile_file.h"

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

std::optional<ReadProfile> readProfile(const std::string& file, const char* command,
                                       std::FILE* err) {
    const ProfileKind kind = kindOf(file);
    if (kind == ProfileKind::None) {
        return std::nullopt;
    }
    ReadProfile read;
    read.whole = kind == ProfileKind::Whole;
    std::vector<ValueWarning> held;
    const ProfileResult result = read.whole ? readWholeFile(file, *read.data, &held)
                                            : readSceneFile(file, read.data->live, &held);
    if (result != ProfileResult::Ok) {
        std::fprintf(err, "%s: %s: %s\n", command, file.c_str(),
                     keyMessage(profileMessageKey(result)).c_str());
        return std::nullopt;
    }
    printWarnings(err, std::string(command) + ": " + file, held, read.whole);
    return read;
}

}  // namespace oberin::cli
