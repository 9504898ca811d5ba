#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <vector>

#include "device/device_message.h"

namespace oberin {

// A MessageSink that keeps every message in order; for tests and the command-line tool.
class RecordingMessageSink final : public MessageSink {
public:
    void post(DeviceMessage message) override;

    // Takes every message recorded so far.
    std::vector<DeviceMessage> take();
    std::vector<DeviceMessage> messages() const;
    std::size_t count() const;
    // Waits until at least `n` messages were posted in all (taken ones included) or the real
    // time-out passes; returns whether they were.
    bool waitForCount(std::size_t n, std::chrono::milliseconds timeout);

private:
    mutable std::mutex mutex_;
    std::condition_variable posted_;
    std::vector<DeviceMessage> messages_;
    std::size_t total_ = 0;
};

}  // namespace oberin
