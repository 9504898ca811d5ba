#pragma once

#include <atomic>

#include "device/clock.h"

namespace oberin {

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
