#pragma once

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <span>
#include <vector>

#include "device/clock.h"
#include "device/hid_transport.h"

namespace oberin::testing {

// A transport that keeps every output report written and answers reads from a script of input
// reports. With nothing scripted a read waits out its time-out on the fake clock, so a test
// can tell which time-out a command used by the time that passed.
class RecordingTransport final : public HidTransport {
public:
    explicit RecordingTransport(FakeClock& clock) : clock_(clock) {}

    int init() override { return 0; }
    bool open(std::uint16_t, std::uint16_t) override { return open_ = true; }
    bool isOpen() const override { return open_; }
    std::optional<std::wstring> descriptorString(DescriptorString) override { return L"test"; }
    int setNonblocking(bool) override { return 0; }
    int write(std::span<const std::uint8_t> report) override {
        {
            std::lock_guard lock(mutex_);
            reports_.emplace_back(report.begin(), report.end());
        }
        written_.notify_all();
        return static_cast<int>(report.size());
    }
    int read(std::span<std::uint8_t> buffer, int timeoutMs) override {
        {
            std::lock_guard lock(mutex_);
            if (!answers_.empty()) {
                const auto& a = answers_.front();
                const std::size_t n = std::min(a.size(), buffer.size());
                std::copy_n(a.begin(), n, buffer.begin());
                answers_.pop_front();
                return static_cast<int>(n);
            }
        }
        clock_.advance(std::chrono::milliseconds(timeoutMs));
        return 0;
    }
    void close() override { open_ = false; }
    std::string lastError() const override { return {}; }

    // Queues one input report for a later read.
    void answer(std::vector<std::uint8_t> report) {
        std::lock_guard lock(mutex_);
        answers_.push_back(std::move(report));
    }
    std::vector<std::vector<std::uint8_t>> reports() const {
        std::lock_guard lock(mutex_);
        return reports_;
    }
    // Waits (real time) until n reports were written in all.
    bool waitForReports(std::size_t n, std::chrono::milliseconds timeout) {
        std::unique_lock lock(mutex_);
        return written_.wait_for(lock, timeout, [&] { return reports_.size() >= n; });
    }

private:
    FakeClock& clock_;
    bool open_ = false;
    mutable std::mutex mutex_;
    std::condition_variable written_;
    std::vector<std::vector<std::uint8_t>> reports_;
    std::deque<std::vector<std::uint8_t>> answers_;
};

// The fields of the frame carried by an output report (report id first).
struct SentFrame {
    std::uint8_t mcmd = 0;
    std::uint8_t subcmd = 0;
    std::uint8_t optype = 0;
    std::vector<std::uint8_t> payload;
    bool operator==(const SentFrame&) const = default;
};

inline SentFrame sentFrame(const std::vector<std::uint8_t>& report) {
    SentFrame f;
    if (report.size() < 8 || report[3] < 3 || report.size() < 7u + report[3] - 3u) {
        return f;
    }
    f.mcmd = report[4];
    f.subcmd = report[5];
    f.optype = report[6];
    f.payload.assign(report.begin() + 7, report.begin() + 7 + (report[3] - 3));
    return f;
}

}  // namespace oberin::testing
