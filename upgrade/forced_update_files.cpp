/*
 * Writes the carried MCU and DSP flash images into a newly made folder under a temporary root for
 * a forced update. prepare checks and writes the MCU image first, then the flash image, and
 * records the first problem as a FilePrepareError. The folder is removed on failure, on
 * destruction and when another value is assigned. Moves hand the folder over and clear the source,
 * so only one object removes it.
 */
#include "upgrade/forced_update_files.h"

#include <fstream>
#include <random>
#include <string>
#include <system_error>

#include "common/debug_log.h"

namespace oberin {
namespace {

// A folder of its own: a random name, made only if it did not exist.
std::optional<std::filesystem::path> freshFolder(const std::filesystem::path& root) {
    // Tries up to 16 random 64-bit names. create_directory returns false for a name that exists,
    // so a taken name is retried; a root that is not a directory ends the search.
    std::random_device seed;
    std::mt19937_64 random(seed());
    for (int attempt = 0; attempt < 16; ++attempt) {
        char name[32];
        std::snprintf(name, sizeof name, "oberin-fw-%016llx",
                      static_cast<unsigned long long>(random()));
        const auto folder = root / name;
        std::error_code ec;
        if (std::filesystem::create_directory(folder, ec) && !ec) {
            return folder;
        }
        if (!std::filesystem::is_directory(root, ec)) {
            return std::nullopt;
        }
    }
    return std::nullopt;
}

enum class Written { Ok, NotCreated, Short };

Written writeAll(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
    // Truncates any existing file. A failed write or close leaves the stream bad, which is
    // reported as Short.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) {
        return Written::NotCreated;
    }
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    out.close();
    return out ? Written::Ok : Written::Short;
}

}  // namespace

ForcedUpdateFiles ForcedUpdateFiles::prepare(const std::filesystem::path& tempRoot,
                                             const CarriedImages& images) {
    ForcedUpdateFiles files;
    OLOG("tmp dir is %s\n", tempRoot.string().c_str());
    // Removes any folder made so far before recording the error, so a failed result owns no files.
    auto fail = [&](FilePrepareError e) {
        files.removeFolder();
        files.error_ = e;
        return std::move(files);
    };
    // The MCU checks run before the folder exists, so these failures leave nothing on disk.
    if (!images.mcu) {
        return fail(FilePrepareError::McuNotCarried);
    }
    if (images.mcu->empty()) {
        return fail(FilePrepareError::McuEmpty);
    }
    const auto folder = freshFolder(tempRoot);
    if (!folder) {
        return fail(FilePrepareError::McuNotCreated);
    }
    files.folder_ = *folder;
    switch (writeAll(files.mcuPath(), *images.mcu)) {
        case Written::NotCreated:
            return fail(FilePrepareError::McuNotCreated);
        case Written::Short:
            return fail(FilePrepareError::McuShortWrite);
        case Written::Ok:
            break;
    }
    if (!images.flash) {
        return fail(FilePrepareError::FlashNotCarried);
    }
    if (images.flash->empty()) {
        return fail(FilePrepareError::FlashEmpty);
    }
    switch (writeAll(files.flashPath(), *images.flash)) {
        case Written::NotCreated:
            return fail(FilePrepareError::FlashNotCreated);
        case Written::Short:
            return fail(FilePrepareError::FlashShortWrite);
        case Written::Ok:
            break;
    }
    return files;
}

ForcedUpdateFiles::ForcedUpdateFiles(ForcedUpdateFiles&& other) noexcept
    : error_(other.error_), folder_(std::move(other.folder_)) {
    // A moved-from path is not guaranteed to be empty, so it is cleared to keep the source's
    // destructor from removing the folder.
    other.folder_.clear();
}

ForcedUpdateFiles& ForcedUpdateFiles::operator=(ForcedUpdateFiles&& other) noexcept {
    if (this != &other) {
        // The folder this object already owns is removed before it takes over the other's.
        removeFolder();
        error_ = other.error_;
        folder_ = std::move(other.folder_);
        other.folder_.clear();
    }
    return *this;
}

ForcedUpdateFiles::~ForcedUpdateFiles() {
    removeFolder();
}

void ForcedUpdateFiles::removeFolder() {
    if (folder_.empty()) {
        return;
    }
    std::error_code ec;
    // The error-code overload reports failures instead of throwing, and they are ignored.
    std::filesystem::remove_all(folder_, ec);
    folder_.clear();
}

}  // namespace oberin
