#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include "device/clock.h"
#include "device/hid_transport.h"

namespace oberin::testing_support {

// A transport that answers reads from a script and records what happens, in order. Without a
// scripted answer a read waits its time-out on the clock and returns 0. Shared state is held
// by a Log the test keeps after handing the transport to the device.
class ScriptedTransport final : public HidTransport {
public:
    struct Log {
        std::mutex mutex;
        std::condition_variable changed;
        std::vector<std::string> events;  // "write g/i/o", "read n", "close"
        std::vector<std::vector<std::uint8_t>> writes;
        std::deque<std::vector<std::uint8_t>> answers;  // an empty answer reads as a failure

        std::size_t writeCount() {
            std::lock_guard lock(mutex);
            return writes.size();
        }
        // Waits (real time, generously) until `n` writes were made.
        bool waitForWrites(std::size_t n) {
            std::unique_lock lock(mutex);
            return changed.wait_for(lock, std::chrono::seconds(20),
                                    [&] { return writes.size() >= n; });
        }
        void addAnswer(std::vector<std::uint8_t> report) {
            std::lock_guard lock(mutex);
            answers.push_back(std::move(report));
        }
    };

    ScriptedTransport(std::shared_ptr<Log> log, Clock& clock)
        : log_(std::move(log)), clock_(clock) {}

    int init() override { return 0; }
    bool open(std::uint16_t, std::uint16_t) override { return open_ = true; }
    bool isOpen() const override { return open_; }
    std::optional<std::wstring> descriptorString(DescriptorString) override { return L"test"; }
    int setNonblocking(bool) override { return 0; }
    int write(std::span<const std::uint8_t> report) override {
        {
            std::lock_guard lock(log_->mutex);
            log_->writes.emplace_back(report.begin(), report.end());
            log_->events.push_back("write " + std::to_string(report[4]) + "/" +
                                   std::to_string(report[5]) + "/" + std::to_string(report[6]));
        }
        log_->changed.notify_all();
        return static_cast<int>(report.size());
    }
    int read(std::span<std::uint8_t> buffer, int timeoutMs) override {
        {
            std::lock_guard lock(log_->mutex);
            if (!log_->answers.empty()) {
                const auto answer = std::move(log_->answers.front());
                log_->answers.pop_front();
                if (answer.empty()) {
                    log_->events.push_back("read -1");
                    return -1;
                }
                std::copy(answer.begin(), answer.end(), buffer.begin());
                log_->events.push_back("read " + std::to_string(answer.size()));
                return static_cast<int>(answer.size());
            }
        }
        clock_.sleepFor(std::chrono::milliseconds(timeoutMs));
        return 0;
    }
    void close() override {
        open_ = false;
        std::lock_guard lock(log_->mutex);
        log_->events.push_back("close");
    }
    std::string lastError() const override { return "scripted failure"; }

private:
    std::shared_ptr<Log> log_;
    Clock& clock_;
    bool open_ = false;
};

}  // namespace oberin::testing_support
