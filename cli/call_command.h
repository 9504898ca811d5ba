#pragma once

#include <cstdio>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "cli/call_arguments.h"
#include "cli/cli_command.h"
#include "cli/device_commands.h"
#include "device/dsp_device.h"
#include "device/recording_sink.h"

namespace oberin::cli {

struct ParsedCall {
    const DeviceCommand* command = nullptr;
    CallArgs args;
};

// Reads `NAME [ARG...] [-- NAME [ARG...]]...` (a "call" word after "--" is allowed). Every
// call is checked before any is run: an unknown name, a wrong number of arguments or a value
// that does not fit gives nullopt and a message in `error`.
std::optional<std::vector<ParsedCall>> parseCalls(std::span<const std::string> args,
                                                  int inputChannelCount, std::string& error);

// Runs the calls in order on an open device, printing to `out` every record the unit's answers
// decode to, one line each. 0 when every call was answered; 1, with a line on `err`, at the
// first call that was refused or not answered (the calls after it are not run).
int runCalls(DspDevice& device, RecordingMessageSink& sink, std::span<const ParsedCall> calls,
             std::FILE* out, std::FILE* err);

// Every command with its arguments, one line each.
void printDeviceCommands(std::FILE* out);

// `call` on a given device and its sink: checks every call, then opens the unit, runs them in
// one session and closes it. 2 on a usage error (the unit is not even opened), 1 when there is
// no unit or a call failed.
int runCallOn(DspDevice& device, RecordingMessageSink& sink, std::span<const std::string> args,
              std::FILE* out, std::FILE* err);

// `call`: opens the unit, runs the calls in one session and closes it. 2 on a usage error
// (nothing sent), 1 when there is no unit or a call failed.
int runCall(const GlobalOptions& options, std::span<const std::string> args);
// `list`.
int runList(const GlobalOptions& options, std::span<const std::string> args);

}  // namespace oberin::cli
