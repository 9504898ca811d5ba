/*
 * Keeps published records under one mutex: publish appends one and raises a running total, then
 * wakes waiters; take empties the list but not the total, which waitForCount compares against.
 */
#include "device/recording_sink.h"

#include <utility>

namespace oberin {

void RecordingSink::publish(UnitRecord record) {
    {
        std::lock_guard lock(mutex_);
        records_.push_back(std::move(record));
        ++total_;
    }
    // Notified after the lock is released, so a woken waiter does not block on a held mutex.
    published_.notify_all();
}

std::vector<UnitRecord> RecordingSink::take() {
    std::lock_guard lock(mutex_);
    return std::exchange(records_, {});
}

std::vector<UnitRecord> RecordingSink::records() const {
    std::lock_guard lock(mutex_);
    return records_;
}

std::size_t RecordingSink::count() const {
    std::lock_guard lock(mutex_);
    return total_;
}

bool RecordingSink::waitForCount(std::size_t n, std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    return published_.wait_for(lock, timeout, [&] { return total_ >= n; });
}

}  // namespace oberin
