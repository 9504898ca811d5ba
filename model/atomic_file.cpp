#include "model/atomic_file.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <optional>
#include <string>
#include <string_view>

namespace oberin {
namespace {

// Closes the descriptor and, unless released, removes the temporary file.
class TempFile {
public:
    explicit TempFile(std::filesystem::path path) : path_(std::move(path)) {
        fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        created_ = fd_ >= 0;
    }
    ~TempFile() {
        closeFd();
        if (created_ && !kept_) {
            std::error_code ec;
            std::filesystem::remove(path_, ec);
        }
    }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;

    bool opened() const { return fd_ >= 0; }
    int fd() const { return fd_; }
    bool closeFd() {
        if (fd_ < 0) {
            return true;
        }
        const bool ok = ::close(fd_) == 0;
        fd_ = -1;
        return ok;
    }
    void keep() { kept_ = true; }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
    int fd_ = -1;
    bool created_ = false;
    bool kept_ = false;
};

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

std::atomic<unsigned> tempCounter{0};

// ".NAME.tmp", the start of every temporary file a save of NAME makes beside it.
std::string temporaryPrefix(const std::filesystem::path& path) {
    return "." + path.filename().string() + ".tmp";
}

std::filesystem::path temporaryPath(const std::filesystem::path& path) {
    return path.parent_path() / (temporaryPrefix(path) + std::to_string(::getpid()) + "_" +
                                 std::to_string(tempCounter++));
}

// The process that made a temporary file ".NAME.tmpPID_N", or nullopt for a name of another
// form.
std::optional<pid_t> temporaryOwner(std::string_view name, std::string_view prefix) {
    if (!name.starts_with(prefix)) {
        return std::nullopt;
    }
    name.remove_prefix(prefix.size());
    const std::size_t cut = name.find('_');
    if (cut == std::string_view::npos || cut == 0 || cut + 1 == name.size()) {
        return std::nullopt;
    }
    const auto allDigits = [](std::string_view s) {
        return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    pid_t pid = 0;
    const auto [end, ec] = std::from_chars(name.data(), name.data() + cut, pid);
    if (!allDigits(name.substr(0, cut)) || ec != std::errc() || end != name.data() + cut ||
        pid <= 0 || !allDigits(name.substr(cut + 1))) {
        return std::nullopt;
    }
    return pid;
}

// A save that was interrupted between writing its temporary file and the rename (the program
// killed, the machine off) left the file behind. Only the leftovers of processes that are gone
// are removed: a running one may be saving the same file at this moment.
void removeLeftovers(const std::filesystem::path& path) {
    const std::filesystem::path dir = path.parent_path().empty() ? "." : path.parent_path();
    const std::string prefix = temporaryPrefix(path);
    std::error_code ec;
    for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const auto owner = temporaryOwner(it->path().filename().string(), prefix);
        if (owner && *owner != ::getpid() && ::kill(*owner, 0) != 0 && errno == ESRCH) {
            std::error_code ignored;
            std::filesystem::remove(it->path(), ignored);
        }
    }
}

}  // namespace

std::error_code checkReplaceable(const std::filesystem::path& path) {
    if (path.filename().empty()) {
        return std::make_error_code(std::errc::invalid_argument);
    }
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) {
        return std::make_error_code(std::errc::is_a_directory);
    }
    // The very step a save starts with; the file is removed again when `probe` goes.
    const TempFile probe(temporaryPath(path));
    if (!probe.opened()) {
        return {errno, std::generic_category()};
    }
    return {};
}

bool writeFileAtomically(const std::filesystem::path& path, std::string_view bytes) {
    if (path.filename().empty()) {
        return false;
    }
    removeLeftovers(path);
    for (int attempt = 0; attempt < 100; ++attempt) {
        TempFile temp(temporaryPath(path));
        if (!temp.opened()) {
            if (errno == EEXIST) {
                continue;
            }
            return false;
        }
        if (!writeAll(temp.fd(), bytes) || ::fsync(temp.fd()) != 0 || !temp.closeFd()) {
            return false;
        }
        std::error_code ec;
        std::filesystem::rename(temp.path(), path, ec);
        if (ec) {
            return false;
        }
        temp.keep();
        return true;
    }
    return false;
}

}  // namespace oberin
