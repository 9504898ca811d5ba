#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>

namespace oberin {

// Monotonic time and sleeps. The device link and the simulated unit take every fixed wait and
// every time-out through this seam, so tests can run ten-second time-outs in fake time.
class Clock {
public:
    using time_point = std::chrono::steady_clock::time_point;
    using duration = std::chrono::steady_clock::duration;

    virtual ~Clock() = default;
    virtual time_point now() const = 0;
    virtual void sleepFor(duration d) = 0;

    // Milliseconds since the clock's epoch, for the log's tick counts.
    long ticksMs() const {
        return static_cast<long>(
            std::chrono::duration_cast<std::chrono::milliseconds>(now().time_since_epoch())
                .count());
    }
};

// The process's steady clock and real sleeps.
Clock& systemClock();

// Fake time: starts at zero and moves only when someone sleeps or calls advance(). A sleep
// returns at once after moving the time on, so a 10 s time-out costs nothing. Safe to share
// between threads (each sleeper moves the one shared time).
class FakeClock final : public Clock {
public:
    time_point now() const override { return time_point(duration(ticks_.load())); }
    void sleepFor(duration d) override { advance(d); }
    void advance(duration d) {
        if (d > duration::zero()) {
            ticks_.fetch_add(d.count());
        }
    }

private:
    std::atomic<duration::rep> ticks_{0};
};

}  // namespace oberin
