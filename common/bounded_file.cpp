#include "common/bounded_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <utility>

namespace oberin {
namespace {

class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

}  // namespace

FileRead readBoundedFile(const std::filesystem::path& path, std::size_t limit, std::string& out) {
    // Non-blocking, or opening a pipe nobody writes to would wait for a writer.
    const Descriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (file.get() < 0) {
        return errno == ENXIO ? FileRead::NotAFile : FileRead::CannotOpen;
    }
    struct stat info {};
    if (::fstat(file.get(), &info) != 0) {
        return FileRead::CannotOpen;
    }
    if (!S_ISREG(info.st_mode)) {
        return FileRead::NotAFile;
    }
    if (info.st_size < 0 || static_cast<std::uintmax_t>(info.st_size) > limit) {
        return FileRead::TooLarge;
    }
    std::string bytes(static_cast<std::size_t>(info.st_size), '\0');
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::read(file.get(), bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return FileRead::ShortRead;
        }
        done += static_cast<std::size_t>(n);
    }
    out = std::move(bytes);
    return FileRead::Read;
}

}  // namespace oberin
