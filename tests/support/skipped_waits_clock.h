#pragma once

#include <atomic>
#include <chrono>
#include <thread>

#include "device/clock.h"

namespace oberin {

// Real time, except that a fixed wait (100 ms or longer; the link's waits are a frame or two)
// moves the clock on at once and is counted: a benchmark run takes the exchanges' time alone and
// still sees every wait in full.
class SkippedWaitsClock final : public Clock {
public:
    time_point now() const override {
        return std::chrono::steady_clock::now() + duration(skipped_.load());
    }
    void sleepFor(duration d) override {
        if (d >= std::chrono::milliseconds(100)) {
            skipped_.fetch_add(d.count());
            return;
        }
        std::this_thread::sleep_for(d);
    }
    duration skipped() const { return duration(skipped_.load()); }

private:
    std::atomic<duration::rep> skipped_{0};
};

}  // namespace oberin
