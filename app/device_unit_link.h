#pragma once

#include <atomic>
#include <memory>

#include "app/unit_link.h"
#include "device/dsp_device.h"
#include "sim/sim_start.h"

namespace oberin {

namespace sim {
class SimUnit;
}

// The shell's UnitLink over DspDevice: hidapi for a real unit, the simulated unit with
// --simulate (which can also be pulled out and plugged in again).
class DeviceUnitLink final : public UnitLink {
public:
    // `simulated` is the unit behind a simulated transport (owned with it), else null.
    DeviceUnitLink(std::unique_ptr<HidTransport> transport, sim::SimUnit* simulated,
                   Clock& clock = systemClock());
    ~DeviceUnitLink() override;

    DspDevice& device() override { return device_; }

    bool open() override;
    bool isOpen() const override { return device_.IsOpen(); }
    ReadbackResult readUnitStatus() override;
    bool handshakeRefused() const override { return refused_; }
    void disconnect() override;
    bool simulated() const override { return simulated_ != nullptr; }
    bool simulatedPresent() const override;
    void setSimulatedPresent(bool on) override;

private:
    sim::SimUnit* simulated_;
    DspDevice device_;
    std::atomic<bool> refused_{false};
};

// The link the command line asks for: the simulated unit (started as `start` says) or hidapi.
std::unique_ptr<DeviceUnitLink> makeDeviceUnitLink(bool simulate, const sim::SimStart& start = {});

}  // namespace oberin
