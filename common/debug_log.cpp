#include "common/debug_log.h"

#include "common/utf8.h"

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cwchar>
#include <memory>
#include <mutex>
#include <thread>

namespace oberin::debug_log {
namespace {

constexpr std::size_t kBufferUnits = 1024;
// A burst is flushed every eleventh message; a message that no burst follows is flushed this
// long after it was written, so a log read while the program hangs, or after it was killed,
// ends with the last thing it did.
constexpr int kMessagesPerFlush = 11;
constexpr std::chrono::milliseconds kLatestFlushDelay{50};

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

struct LogState {
    std::mutex mutex;
    std::unique_ptr<std::FILE, FileCloser> file;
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
    }

    // Under the lock.
    void flush() {
        if (file) {
            std::fflush(file.get());
            if (echo) {
                std::fflush(stdout);
            }
        }
        counter = 0;
        unflushed = false;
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
    if (s.echo) {
        std::fwrite(text.data(), 1, text.size(), stdout);
    }
    std::fwrite(text.data(), 1, text.size(), s.file.get());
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
    std::unique_ptr<std::FILE, FileCloser> f(std::fopen(file.c_str(), "wb"));
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    s.file = std::move(f);
    s.echo = echoToStdout;
    s.counter = 0;
    s.unflushed = false;
    if (s.file && !s.flusher.joinable()) {
        s.flusher = std::thread([&s] { s.runFlusher(); });
    }
    return s.file != nullptr;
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
    if (!switchFileIn(switchDir)) {
        return false;
    }
    // A folder that cannot be made shows as a log file that cannot be created.
    std::error_code ec;
    std::filesystem::create_directories(logDir, ec);
    return enable(logDir / "save.log", echoToStdout);
}

void disable() {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    s.file.reset();
}

bool enabled() {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    return s.file != nullptr;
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
