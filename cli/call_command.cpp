/*
 * Parses and runs device commands given on the command line, and lists them. parseCalls splits the
 * words into calls and checks each name and argument count, converting every argument before
 * anything is sent. runCallOn then opens the unit, and runCalls sends each call synchronously and
 * prints the records it brought back. printDeviceCommands writes each command's signature for
 * `list`.
 */
#include "cli/call_command.h"

#include "cli/command_chain.h"
#include "cli/device_session.h"
#include "device/protocol.h"
#include "device/record_format.h"
#include "device/value_encoding.h"

namespace oberin::cli {
namespace {

std::span<const ArgDef> argumentsOf(const CommandDef& command) {
    // Only the first argCount entries of the fixed args array are real arguments.
    return std::span(command.args).first(command.argCount());
}

// The arguments as `list` shows them: names, each with its kind's suffix unless a byte.
std::string signatureText(const CommandDef& command, bool withKinds) {
    std::string text;
    for (const ArgDef& a : argumentsOf(command)) {
        text += (text.empty() ? "" : " ") + std::string(a.name);
        // Byte arguments carry no suffix, so a Real argument named gain prints as gain:real and a
        // byte argument as just its name.
        if (withKinds && a.kind != ArgKind::Byte) {
            text += ":" + std::string(kindSuffix(a.kind));
        }
    }
    return text;
}

// What a call prints besides the records its answer decodes to: the bootloader version is
// kept by the device, not published.
void printKeptValue(const CommandDef& command, const DspDevice& device, std::FILE* out) {
    // The command is matched by its address against the table entry, not by its name.
    if (&command == &oberin::command("Get_Bootloader_Version")) {
        std::fprintf(out, "BootloaderVersion version=%d\n", device.bootloaderVersion());
    }
}

std::optional<ParsedCall> parseOne(std::span<const std::string> words, std::uint32_t maskLimit,
                                   std::string& error) {
    if (words.empty()) {
        error = "a command name is missing (see 'oberin-dspctl list')";
        return std::nullopt;
    }
    const std::string& name = words[0];
    const CommandDef* command = findCommand(name);
    if (!command) {
        error = "unknown command '" + name + "' (see 'oberin-dspctl list')";
        return std::nullopt;
    }
    const auto params = argumentsOf(*command);
    const auto given = words.subspan(1);
    // A count mismatch names the expected arguments. For example, a command with byte arguments a
    // and b, given one word, reports "takes 2 arguments (a b), 1 given".
    if (given.size() != params.size()) {
        error = name + " takes " + std::to_string(params.size()) + " argument" +
                (params.size() == 1 ? "" : "s") +
                (params.empty() ? "" : " (" + signatureText(*command, false) + ")") + ", " +
                std::to_string(given.size()) + " given";
        return std::nullopt;
    }
    std::vector<ArgValue> values;
    for (std::size_t i = 0; i < params.size(); ++i) {
        std::string why;
        auto v = parseArgument(params[i], given[i], maskLimit, why);
        if (!v) {
            error = name + ": " + why;
            return std::nullopt;
        }
        values.push_back(std::move(*v));
    }
    return ParsedCall{command, std::move(values)};
}

}  // namespace

std::optional<std::vector<ParsedCall>> parseCalls(std::span<const std::string> args,
                                                  int inputChannelCount, std::string& error) {
    // All bits of the mask bytes are set: 2 mask bytes give (1 << 16) - 1 = 65535 as the largest
    // mask.
    const std::uint32_t maskLimit = (1u << (8 * mixMaskBytes(inputChannelCount))) - 1;
    std::vector<ParsedCall> calls;
    bool first = true;
    for (auto words : splitAtSeparators(args)) {
        // Every segment after the first may begin with its own call word, which is dropped; the
        // first segment is parsed as it stands.
        if (!first && !words.empty() && words[0] == "call") {
            words = words.subspan(1);
        }
        first = false;
        auto call = parseOne(words, maskLimit, error);
        // The first bad call rejects the whole line, so nothing is sent for a line that has any
        // error.
        if (!call) {
            return std::nullopt;
        }
        calls.push_back(std::move(*call));
    }
    return calls;
}

int runCalls(DspDevice& device, RecordingSink& sink, std::span<const ParsedCall> calls,
             std::FILE* out, std::FILE* err) {
    for (const ParsedCall& call : calls) {
        std::vector<CommandArg> args;
        for (const ArgValue& v : call.values) {
            args.push_back(v.view());
        }
        const DspResult result = device.call(*call.command, args, Delivery::Synchronous);
        // Records are printed before the result is checked, so whatever a failing call did bring
        // back still appears.
        for (const UnitRecord& r : sink.take()) {
            std::fprintf(out, "%s\n", formatRecord(r).c_str());
        }
        if (!succeeded(result)) {
            const std::string_view name = call.command->name;
            const std::string_view why = describe(result);
            std::fprintf(err, "%.*s: %.*s\n", static_cast<int>(name.size()), name.data(),
                         static_cast<int>(why.size()), why.data());
            // The first failure ends the run with 1, and later calls are not sent.
            return 1;
        }
        printKeptValue(*call.command, device, out);
    }
    return 0;
}

void printDeviceCommands(std::FILE* out) {
    std::fprintf(out,
                 "# Arguments are bytes (0 to 255) unless marked :s8 (-128 to 127), :u16 (0 to "
                 "65535) or :real;\n# :bytes, :reals, :u16s and :masks are comma-separated "
                 "lists.\n");
    for (const CommandDef& c : kCommandTable) {
        const std::string signature = signatureText(c, true);
        std::fprintf(out, "%.*s%s%s\n", static_cast<int>(c.name.size()), c.name.data(),
                     signature.empty() ? "" : " ", signature.c_str());
    }
}

int runCallOn(DspDevice& device, RecordingSink& sink, std::span<const std::string> args,
              std::FILE* out, std::FILE* err) {
    std::string error;
    // Parsing comes before opening, so a malformed line returns 2 without touching the unit.
    const auto calls = parseCalls(args, device.inputChannelCount(), error);
    if (!calls) {
        std::fprintf(err, "call: %s\n", error.c_str());
        return 2;
    }
    if (device.OpenHIDDevice() != DspResult::Ok) {
        printNoUnit(err);
        return 1;
    }
    const int rc = runCalls(device, sink, *calls, out, err);
    // Only what was asked goes to the unit: no PC_Connect(0) on leaving.
    device.CloseHIDDevice(false);
    return rc;
}

int runList(const GlobalOptions&, std::span<const std::string> args) {
    if (!args.empty()) {
        // `list` takes no arguments; if any are given it returns 2 without printing.
        return 2;
    }
    printDeviceCommands(stdout);
    return 0;
}

}  // namespace oberin::cli
