#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>

#include "app/unit_link.h"

namespace oberin::test {

// A unit that answers as told; counts what the shell asked of it.
class FakeUnitLink final : public UnitLink {
public:
    bool opens = true;
    bool accepts = true;
    bool refuses = false;
    bool isSimulated = false;
    // The handshake waits for an answer that only a disconnect ends, like a unit that stays
    // silent until it is closed.
    bool silent = false;
    std::atomic<int> handshakes{0};
    std::atomic<int> goodbyes{0};

    bool open() override {
        open_ = opens && present_;
        return open_;
    }
    bool isOpen() const override { return open_; }
    bool announceAndHandshake() override {
        ++handshakes;
        if (silent) {
            std::unique_lock lock(mutex_);
            closed_.wait(lock, [this] { return !open_; });
            return false;
        }
        return accepts && !refuses;
    }
    bool handshakeRefused() const override { return refuses; }
    void disconnect() override {
        ++goodbyes;
        {
            const std::lock_guard lock(mutex_);
            open_ = false;
        }
        closed_.notify_all();
    }
    bool simulated() const override { return isSimulated; }
    bool simulatedPresent() const override { return present_; }
    void setSimulatedPresent(bool on) override { present_ = on; }

private:
    std::mutex mutex_;
    std::condition_variable closed_;
    std::atomic<bool> open_{false};
    bool present_ = true;
};

}  // namespace oberin::test
