#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

#include "device/clock.h"

namespace oberin {

// Fake time that moves only when the test moves it: a sleeper waits until the test has
// advanced the time past its wake-up (or has let the clock run free). Lets a test hold the
// device's worker in the middle of a slow exchange while it queues more commands.
class SteppedClock final : public Clock {
public:
    time_point now() const override {
        std::lock_guard lock(mutex_);
        return now_;
    }

    void sleepFor(duration d) override {
        std::unique_lock lock(mutex_);
        const time_point wake = now_ + d;
        ++sleepers_;
        changed_.notify_all();
        changed_.wait(lock, [&] { return free_ || now_ >= wake; });
        if (now_ < wake) {
            now_ = wake;
        }
        --sleepers_;
        ++wakes_;
        changed_.notify_all();
    }

    void advance(duration d) {
        std::lock_guard lock(mutex_);
        now_ += d;
        changed_.notify_all();
    }

    // From now on every sleep returns at once after moving the time on, like a plain fake
    // clock, so the threads that use it run to the end.
    void runFree() {
        std::lock_guard lock(mutex_);
        free_ = true;
        changed_.notify_all();
    }

    // Waits (in real time, at most `limit`) until `n` threads sleep on this clock.
    bool waitForSleepers(int n, std::chrono::milliseconds limit = std::chrono::seconds(10)) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, limit, [&] { return sleepers_ >= n; });
    }

    // Sleeps that have ended so far.
    int wakes() const {
        std::lock_guard lock(mutex_);
        return wakes_;
    }
    // Waits (in real time, at most `limit`) until more than `n` sleeps have ended.
    bool waitForWakes(int n, std::chrono::milliseconds limit = std::chrono::seconds(10)) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, limit, [&] { return wakes_ > n; });
    }

private:
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    time_point now_{};
    int sleepers_ = 0;
    int wakes_ = 0;
    bool free_ = false;
};

}  // namespace oberin
