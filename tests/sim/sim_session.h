#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "device/clock.h"
#include "device/dsp_device.h"
#include "device/record_format.h"
#include "device/recording_sink.h"
#include "sim/sim_transport.h"
#include "sim/sim_unit.h"
#include "tests/support/fake_clock.h"

namespace oberin::sim {

// The application's device object talking to a simulated unit in fake time, with every
// decoded message recorded. Commands are called synchronously.
class SimSession {
public:
    SimSession()
        : unit(std::make_shared<SimUnit>(clock, SimTiming{{}, std::chrono::milliseconds(11000)})),
          device(std::make_unique<SimTransport>(unit), clock) {
        device.setEventSink(&sink);
        device.OpenHIDDevice();
    }
    ~SimSession() { device.setEventSink(nullptr); }

    // Runs the calls and returns every message they brought, one formatted line each.
    template <typename Fn>
    std::vector<std::string> lines(Fn calls) {
        sink.take();
        calls(device);
        std::vector<std::string> out;
        for (const UnitRecord& m : sink.take()) {
            out.push_back(formatRecord(m));
        }
        return out;
    }

    // Runs the calls and returns the messages they brought.
    template <typename Fn>
    std::vector<UnitRecord> messages(Fn calls) {
        sink.take();
        calls(device);
        return sink.take();
    }

    FakeClock clock;
    std::shared_ptr<SimUnit> unit;
    RecordingSink sink;
    DspDevice device;
};

}  // namespace oberin::sim
