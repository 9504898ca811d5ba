#pragma once

#include <chrono>
#include <cstdint>
#include <iomanip>
#include <memory>
#include <ostream>
#include <thread>
#include <vector>

#include "device/clock.h"
#include "device/dsp_device.h"
#include "device/protocol.h"
#include "device/unit_commands.h"
#include "manager/edit_context.h"
#include "model/equalizer_data.h"
#include "sim/sim_transport.h"
#include "sim/sim_unit.h"
#include "tests/support/fake_clock.h"
#include "tests/support/fake_controls.h"
#include "tests/support/fake_equalizer_view.h"

namespace oberin::testing_support {

// One frame an edit sent, as the unit received it: item and payload (every edit is a write of
// group 1).
struct SentFrame {
    std::uint8_t item = 0;
    std::vector<std::uint8_t> payload;

    friend bool operator==(const SentFrame&, const SentFrame&) = default;
    // "item 8: 00 00 02 02 0a" in test failures.
    friend void PrintTo(const SentFrame& f, std::ostream* os) {
        *os << "item " << int{f.item} << ":";
        for (std::uint8_t b : f.payload) {
            *os << ' ' << std::hex << std::setw(2) << std::setfill('0') << int{b} << std::dec;
        }
    }
};

// An editing context over fake controls, a fake graph and the simulated unit with no link
// delay in fake time, connected and with sending enabled. `frames()` returns what the edits
// since the last call sent, once the device's worker has sent all of it.
class EditHarness {
public:
    EditHarness()
        : unit_(std::make_shared<sim::SimUnit>(clock_, sim::SimTiming{{}, {}})),
          device_(std::make_unique<sim::SimTransport>(unit_), clock_),
          data_(std::make_unique<EqualizerData>()),
          ctx{*data_, device_, controls, view, 0, [this] { ++updates; }} {
        device_.OpenHIDDevice();
        device_.EnableSend();
        controls.addText("off", "Off");
    }

    // Every frame sent since the last call. A queued read goes last: the queue is first in,
    // first out, so once the unit has it, every edit before it has reached the unit too.
    std::vector<SentFrame> frames() {
        if (device_.sendEnabled() && device_.IsOpen()) {
            UnitCommands(device_).Get_Input_Noise(0, 0, Delivery::Queued);
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            while (!markerArrived() && std::chrono::steady_clock::now() < deadline) {
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            }
        }
        std::vector<SentFrame> out;
        const auto all = unit_->receivedFrames();
        for (std::size_t i = seen_; i < all.size(); ++i) {
            const sim::SimFrame& f = all[i].frame;
            if (!isMarker(f)) {
                out.push_back({f.subcmd, f.payload});
            }
        }
        seen_ = all.size();
        return out;
    }

    // The items of frames() alone, for edits whose payloads another test checks.
    std::vector<std::uint8_t> items() {
        std::vector<std::uint8_t> out;
        for (const SentFrame& f : frames()) {
            out.push_back(f.item);
        }
        return out;
    }

    DspDevice& device() { return device_; }
    sim::SimUnit& unit() { return *unit_; }
    SceneProfile& live() { return data_->live; }

private:
    static bool isMarker(const sim::SimFrame& f) {
        return f.mcmd == kGroupDsp && f.subcmd == dsp_item::kInputNoise &&
               f.optype == kOpReadRequest;
    }
    bool markerArrived() const {
        const auto all = unit_->receivedFrames();
        for (std::size_t i = seen_; i < all.size(); ++i) {
            if (isMarker(all[i].frame)) {
                return true;
            }
        }
        return false;
    }

    FakeClock clock_;
    std::shared_ptr<sim::SimUnit> unit_;
    DspDevice device_;
    std::unique_ptr<EqualizerData> data_;
    std::size_t seen_ = 0;

public:
    FakeControls controls;
    FakeEqualizerView view;
    int updates = 0;
    EditContext ctx;
};

}  // namespace oberin::testing_support
