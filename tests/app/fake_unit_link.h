#pragma once

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>

#include "app/qt_unit_sink.h"
#include "app/unit_link.h"
#include "device/dsp_device.h"

namespace oberin::test {

// No unit behind it: opening fails, so the device object built on it never sends.
class AbsentTransport final : public HidTransport {
public:
    int init() override { return 0; }
    bool open(std::uint16_t, std::uint16_t) override { return false; }
    bool isOpen() const override { return false; }
    std::optional<std::wstring> descriptorString(DescriptorString) override { return std::nullopt; }
    int setNonblocking(bool) override { return -1; }
    int write(std::span<const std::uint8_t>) override { return -1; }
    int read(std::span<std::uint8_t>, int) override { return -1; }
    void close() override {}
    std::string lastError() const override { return "no unit"; }
};

// A unit that answers as told; counts what the shell asked of it. An accepted handshake
// publishes the unit's identity to `sink`, as the device would: a window built with
// `sink.events()` hears it.
class FakeUnitLink final : public UnitLink {
public:
    bool opens = true;
    bool accepts = true;
    bool refuses = false;
    bool isSimulated = false;
    // The handshake waits for an answer that only a disconnect ends, like a unit that stays
    // silent until it is closed.
    bool silent = false;
    int model = kSupportedModel;
    int masterVersion = 15;
    int slaveVersion = 1;
    QtUnitSink sink;
    std::atomic<int> handshakes{0};
    std::atomic<int> goodbyes{0};

    DspDevice& device() override { return device_; }

    bool open() override {
        open_ = opens && present_;
        return open_;
    }
    bool isOpen() const override { return open_; }
    ReadbackResult readUnitStatus() override {
        ++handshakes;
        if (silent) {
            std::unique_lock lock(mutex_);
            closed_.wait(lock, [this] { return !open_; });
            return ReadbackResult::Lost;
        }
        if (!accepts || refuses) {
            return ReadbackResult::HandshakeFailed;
        }
        sink.publish(IdentityReport{0, model, masterVersion, slaveVersion});
        return model == kSupportedModel ? ReadbackResult::Read : ReadbackResult::OtherModel;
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
    DspDevice device_{std::make_unique<AbsentTransport>()};
};

}  // namespace oberin::test
