#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace oberin {

// What became of reading a file the user named.
enum class FileRead {
    Read,        // the whole file is in the buffer
    CannotOpen,  // missing, or no permission
    NotAFile,    // a folder, a pipe, a device or a socket (also behind a symbolic link)
    TooLarge,    // larger than the limit the caller set
    ShortRead,   // the file ended before the size it had when opened, or could not be read
};

// Reads a regular file whole: the one reader of every file the user hands the tuner (profiles,
// firmware images). Anything but a regular file is refused before a byte is read, so a pipe
// cannot block and a device cannot feed bytes for ever, and a file larger than `limit` is
// refused before anything is allocated.
FileRead readBoundedFile(const std::filesystem::path& path, std::size_t limit, std::string& out);

}  // namespace oberin
