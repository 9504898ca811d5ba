#include "common/debug_log.h"

#include "common/utf8.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cwchar>
#include <map>
#include <mutex>
#include <thread>
#include <utility>

namespace oberin::debug_log {
namespace {

constexpr std::size_t kBufferUnits = 1024;
// A burst is flushed every eleventh message; a message that no burst follows is flushed this
// long after it was written, so a log read while the program hangs, or after it was killed,
// ends with the last thing it did.
constexpr int kMessagesPerFlush = 11;
constexpr std::chrono::milliseconds kLatestFlushDelay{50};

// The open log file. Every process that writes a log holds a shared lock on it for as long as
// the file is open; only a process that finds no other holder may empty it, so a program started
// beside another never wipes the lines the other is still writing.
class LogFile {
public:
    LogFile() = default;
    explicit LogFile(const std::filesystem::path& path)
        : fd_(::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644)) {
        if (fd_ < 0) {
            return;
        }
        if (::flock(fd_, LOCK_EX | LOCK_NB) == 0 && ::ftruncate(fd_, 0) != 0) {
            close();
            return;
        }
        // Turns the exclusive lock into a shared one, or waits out another process's brief
        // exclusive hold while it empties the file.
        ::flock(fd_, LOCK_SH);
    }
    ~LogFile() { close(); }
    LogFile(LogFile&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    LogFile& operator=(LogFile&& other) noexcept {
        if (this != &other) {
            close();
            fd_ = std::exchange(other.fd_, -1);
        }
        return *this;
    }
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;

    explicit operator bool() const { return fd_ >= 0; }

    // One write for the whole text where the system allows, so the lines of two processes
    // appending to one file never cut into each other.
    void write(const std::string& text) const {
        std::size_t done = 0;
        while (done < text.size()) {
            const ssize_t n = ::write(fd_, text.data() + done, text.size() - done);
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n <= 0) {
                return;
            }
            done += static_cast<std::size_t>(n);
        }
    }

private:
    void close() {
        if (fd_ >= 0) {
            ::close(fd_);  // releases the lock as well
            fd_ = -1;
        }
    }
    int fd_ = -1;
};

struct LogState {
    std::mutex mutex;
    LogFile file;
    // Whole lines written since the last flush.
    std::string pending;
    // Each thread's line so far, held until its end comes, so a line written in parts never
    // takes in another thread's line.
    std::map<std::thread::id, std::string> unfinished;
    bool echo = true;
    int counter = 0;
    // The flusher: started when the log is first switched on, ended with the process.
    std::condition_variable written;
    bool unflushed = false;
    std::chrono::steady_clock::time_point flushBy;
    bool stopping = false;
    std::thread flusher;

    ~LogState() {
        {
            std::lock_guard lock(mutex);
            stopping = true;
        }
        written.notify_all();
        if (flusher.joinable()) {
            flusher.join();
        }
        std::lock_guard lock(mutex);
        flushAll();
    }

    // Under the lock.
    void flush() {
        if (file) {
            file.write(pending);
            if (echo) {
                std::fflush(stdout);
            }
        }
        pending.clear();
        counter = 0;
        unflushed = false;
    }

    // Under the lock: the file is about to close, so lines still unfinished go out as they are.
    void flushAll() {
        for (auto& [thread, text] : unfinished) {
            pending += text;
        }
        unfinished.clear();
        flush();
    }

    void runFlusher() {
        std::unique_lock lock(mutex);
        while (!stopping) {
            written.wait(lock, [this] { return stopping || unflushed; });
            // The deadline is set by the first message after a flush, so a steady trickle of
            // messages cannot put it off.
            written.wait_until(lock, flushBy, [this] { return stopping || !unflushed; });
            if (unflushed) {
                flush();
            }
        }
    }
};

LogState& state() {
    static LogState s;
    return s;
}

// Writes one formatted message; the caller holds no lock.
void emit(const std::string& text) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    if (!s.file) {
        return;
    }
    auto line = s.unfinished.find(std::this_thread::get_id());
    std::string whole = line == s.unfinished.end() ? text : line->second + text;
    const std::size_t end = whole.rfind('\n');
    if (end == std::string::npos) {
        s.unfinished[std::this_thread::get_id()] = std::move(whole);
        return;
    }
    if (end + 1 < whole.size()) {
        s.unfinished[std::this_thread::get_id()] = whole.substr(end + 1);
        whole.resize(end + 1);
    } else if (line != s.unfinished.end()) {
        s.unfinished.erase(line);
    }
    if (s.echo) {
        std::fwrite(whole.data(), 1, whole.size(), stdout);
    }
    s.pending += whole;
    if (++s.counter >= kMessagesPerFlush) {
        s.flush();
    } else if (!s.unflushed) {
        s.unflushed = true;
        s.flushBy = std::chrono::steady_clock::now() + kLatestFlushDelay;
        s.written.notify_one();
    }
}

}  // namespace

bool enable(const std::filesystem::path& file, bool echoToStdout) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    s.flushAll();
    // Closed first: this process's own hold on the same file must not keep it from starting afresh.
    s.file = LogFile();
    s.file = LogFile(file);
    s.echo = echoToStdout;
    s.counter = 0;
    s.unflushed = false;
    if (s.file && !s.flusher.joinable()) {
        s.flusher = std::thread([&s] { s.runFlusher(); });
    }
    return static_cast<bool>(s.file);
}

bool switchFileIn(const std::filesystem::path& dir) {
    std::error_code ec;
    const auto status = std::filesystem::status(dir / "savelog.ini", ec);
    return std::filesystem::exists(status) || ec == std::errc::permission_denied;
}

bool enableFromSwitchFile(const std::filesystem::path& dir, bool echoToStdout) {
    return enableFromSwitchFile(dir, dir, echoToStdout);
}

bool enableFromSwitchFile(const std::filesystem::path& switchDir,
                          const std::filesystem::path& logDir, bool echoToStdout) {
    return enableFromSwitchFile(switchDir, logDir, "save.log", echoToStdout);
}

bool enableFromSwitchFile(const std::filesystem::path& switchDir,
                          const std::filesystem::path& logDir, const std::string& fileName,
                          bool echoToStdout) {
    if (!switchFileIn(switchDir)) {
        return false;
    }
    // A folder that cannot be made shows as a log file that cannot be created.
    std::error_code ec;
    std::filesystem::create_directories(logDir, ec);
    return enable(logDir / fileName, echoToStdout);
}

void disable() {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    s.flushAll();
    s.file = LogFile();
}

bool enabled() {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    return static_cast<bool>(s.file);
}

void logA(const char* format, ...) {
    if (!enabled()) {
        return;
    }
    char buffer[kBufferUnits];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    emit(buffer);
}

void logW(const wchar_t* format, ...) {
    if (!enabled()) {
        return;
    }
    wchar_t buffer[kBufferUnits];
    va_list args;
    va_start(args, format);
    const int n = std::vswprintf(buffer, kBufferUnits, format, args);
    va_end(args);
    // vswprintf reports a cut message as failure and leaves the buffer unspecified; keep what
    // fits, terminated, as the narrow form does.
    if (n < 0) {
        buffer[kBufferUnits - 1] = L'\0';
    }
    emit(wideToUtf8(buffer));
}

std::string formatTimeStamp(const std::tm& local, int millisecond) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%d.%02d.%02d %02d:%d:%d:%d\n", local.tm_year + 1900,
                  local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec,
                  millisecond);
    return buffer;
}

void logTimeStamp() {
    if (!enabled()) {
        return;
    }
    const auto now = std::chrono::system_clock::now();
    const std::time_t t = std::chrono::system_clock::to_time_t(now);
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch());
    std::tm local{};
    localtime_r(&t, &local);
    emit(formatTimeStamp(local, static_cast<int>(ms.count() % 1000)));
}

}  // namespace oberin::debug_log
