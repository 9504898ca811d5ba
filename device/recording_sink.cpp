#include "device/recording_sink.h"

#include <utility>

namespace oberin {

void RecordingMessageSink::post(DeviceMessage message) {
    {
        std::lock_guard lock(mutex_);
        messages_.push_back(std::move(message));
        ++total_;
    }
    posted_.notify_all();
}

std::vector<DeviceMessage> RecordingMessageSink::take() {
    std::lock_guard lock(mutex_);
    return std::exchange(messages_, {});
}

std::vector<DeviceMessage> RecordingMessageSink::messages() const {
    std::lock_guard lock(mutex_);
    return messages_;
}

std::size_t RecordingMessageSink::count() const {
    std::lock_guard lock(mutex_);
    return total_;
}

bool RecordingMessageSink::waitForCount(std::size_t n, std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    return posted_.wait_for(lock, timeout, [&] { return total_ >= n; });
}

}  // namespace oberin
