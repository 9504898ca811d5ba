#pragma once

#include <memory>

#include "cli/cli_command.h"
#include "device/dsp_device.h"
#include "device/hid_transport.h"
#include "device/recording_sink.h"

namespace oberin::cli {

// The transport the options ask for: the simulated unit with --simulate, hidapi otherwise.
std::unique_ptr<HidTransport> makeTransport(const GlobalOptions& options);

// A device with a recording sink, as every device command of the tool uses it: the commands
// run synchronously and print what the sink collected.
struct DeviceSession {
    explicit DeviceSession(std::unique_ptr<HidTransport> transport) : device(std::move(transport)) {
        device.setMessageSink(&sink);
    }
    ~DeviceSession() { device.setMessageSink(nullptr); }

    RecordingMessageSink sink;
    DspDevice device;
};

}  // namespace oberin::cli
