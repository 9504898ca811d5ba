#pragma once

#include <cstdio>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "cli/call_arguments.h"
#include "cli/cli_command.h"
#include "device/command_table.h"
#include "device/dsp_device.h"
#include "device/recording_sink.h"

namespace oberin::cli {

// One call as the command line gives it: its row of the command table and its arguments.
struct ParsedCall {
    const CommandDef* command = nullptr;
    std::vector<ArgValue> values;
};

// Reads `NAME [ARG...] [-- NAME [ARG...]]...` (a "call" word after "--" is allowed). Every
// call is checked against its row before any is run: an unknown name, a wrong number of
// arguments or a value that does not fit gives nullopt and a message in `error`.
std::optional<std::vector<ParsedCall>> parseCalls(std::span<const std::string> args,
                                                  int inputChannelCount, std::string& error);

// Runs the calls in order, synchronously, on an open device, printing to `out` every record the
// unit's answers decode to, one line each. 0 when every call succeeded; 1, with a line on
// `err` that names the call and says what happened, at the first that did not (the calls
// after it are not run).
int runCalls(DspDevice& device, RecordingSink& sink, std::span<const ParsedCall> calls,
             std::FILE* out, std::FILE* err);

// Every command of the table with its arguments, one line each, after a legend.
void printDeviceCommands(std::FILE* out);

// `call` on a given device and its sink: checks every call, then opens the unit, runs them in
// one session and closes it. 2 on a usage error (the unit is not even opened), 1 when there is
// no unit or a call failed.
int runCallOn(DspDevice& device, RecordingSink& sink, std::span<const std::string> args,
              std::FILE* out, std::FILE* err);

// `list`.
int runList(const GlobalOptions& options, std::span<const std::string> args);

}  // namespace oberin::cli
