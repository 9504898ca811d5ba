#pragma once

#include <atomic>

#include "app/unit_link.h"

namespace oberin::test {

// A unit that answers as told; counts what the shell asked of it.
class FakeUnitLink final : public UnitLink {
public:
    bool opens = true;
    bool accepts = true;
    bool refuses = false;
    bool isSimulated = false;
    std::atomic<int> handshakes{0};
    std::atomic<int> goodbyes{0};

    bool open() override {
        open_ = opens && present_;
        return open_;
    }
    bool isOpen() const override { return open_; }
    bool announceAndHandshake() override {
        ++handshakes;
        return accepts && !refuses;
    }
    bool handshakeRefused() const override { return refuses; }
    void disconnect() override {
        ++goodbyes;
        open_ = false;
    }
    bool simulated() const override { return isSimulated; }
    bool simulatedPresent() const override { return present_; }
    void setSimulatedPresent(bool on) override { present_ = on; }

private:
    std::atomic<bool> open_{false};
    bool present_ = true;
};

}  // namespace oberin::test
