#pragma once

#include <cstdio>
#include <span>
#include <string_view>

#include "cli/call_arguments.h"
#include "device/dsp_device.h"

namespace oberin::cli {

// What an invoker gets: the device, the converted arguments, and where to print a value the
// command yields without posting a record.
struct CallContext {
    DspDevice& device;
    const CallArgs& args;
    std::FILE* out;
};

// One command of the unit as `call` runs it and `list` shows it. The invoker calls the
// DspDevice operation of the same name synchronously and returns its result.
struct DeviceCommand {
    std::string_view name;
    std::string_view signature;  // see parseSignature
    DspResult (*invoke)(CallContext& context);
};

// Every command and request of the unit that the tool can run, in protocol order.
std::span<const DeviceCommand> deviceCommands();

const DeviceCommand* findDeviceCommand(std::string_view name);

}  // namespace oberin::cli
