#pragma once

#include <cstdio>
#include <memory>

#include "cli/cli_command.h"
#include "device/dsp_device.h"
#include "device/hid_transport.h"
#include "device/recording_sink.h"

namespace oberin::cli {

// The transport the options ask for: the simulated unit with --simulate, hidapi otherwise.
std::unique_ptr<HidTransport> makeTransport(const GlobalOptions& options);

// The sentence for a unit that could not be opened.
void printNoUnit(std::FILE* err);

// A device with a recording sink, as every device command of the tool uses it: the commands
// run synchronously and print what the sink collected. Time-outs and fixed waits go through
// `clock`.
struct DeviceSession {
    explicit DeviceSession(std::unique_ptr<HidTransport> transport, Clock& time = systemClock())
        : clock(time), device(std::move(transport), time) {
        device.setEventSink(&sink);
    }
    ~DeviceSession() { device.setEventSink(nullptr); }

    Clock& clock;
    RecordingSink sink;
    DspDevice device;
};

}  // namespace oberin::cli
