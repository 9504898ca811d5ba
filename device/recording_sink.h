#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <vector>

#include "device/unit_event_sink.h"

namespace oberin {

// A UnitEventSink that keeps every record in order; for tests and the command-line tool.
class RecordingSink final : public UnitEventSink {
public:
    void publish(UnitRecord record) override;

    // Takes every record kept so far.
    std::vector<UnitRecord> take();
    std::vector<UnitRecord> records() const;
    std::size_t count() const;
    // Waits until at least `n` records were published in all (taken ones included) or the real
    // time-out passes; returns whether they were.
    bool waitForCount(std::size_t n, std::chrono::milliseconds timeout);

private:
    mutable std::mutex mutex_;
    std::condition_variable published_;
    std::vector<UnitRecord> records_;
    std::size_t total_ = 0;
};

}  // namespace oberin
