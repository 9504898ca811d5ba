#include "device/command_table.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "device/value_encoding.h"

namespace oberin {
namespace {

// ---- Checks the table must pass to build ----

constexpr bool isNumber(ArgKind kind) {
    return kind == ArgKind::Byte || kind == ArgKind::SignedByte || kind == ArgKind::Word;
}

constexpr const ArgSpec* argNamed(const CommandSpec& c, std::string_view name) {
    for (std::size_t i = 0; i < c.argCount(); ++i) {
        if (c.args[i].name == name) {
            return &c.args[i];
        }
    }
    return nullptr;
}

// The name in a log placeholder, without its ":x".
constexpr std::string_view placeholderName(std::string_view placeholder) {
    return placeholder.ends_with(":x") ? placeholder.substr(0, placeholder.size() - 2)
                                       : placeholder;
}

constexpr bool namesAreUnique() {
    for (std::size_t i = 0; i < kCommandTable.size(); ++i) {
        for (std::size_t j = 0; j < i; ++j) {
            if (kCommandTable[i].name == kCommandTable[j].name) {
                return false;
            }
        }
    }
    return true;
}

// One row per frame key: the unit tells commands apart by group, item and operation alone.
constexpr bool frameKeysAreUnique() {
    for (std::size_t i = 0; i < kCommandTable.size(); ++i) {
        const CommandSpec& a = kCommandTable[i];
        for (std::size_t j = 0; j < i; ++j) {
            const CommandSpec& b = kCommandTable[j];
            if (a.group == b.group && a.item == b.item && a.optype == b.optype) {
                return false;
            }
        }
    }
    return true;
}

// Arguments are named without gaps, and a row without an encoder sends numbers only.
constexpr bool argumentsAreSendable() {
    for (const CommandSpec& c : kCommandTable) {
        for (std::size_t i = c.argCount(); i < c.args.size(); ++i) {
            if (!c.args[i].name.empty()) {
                return false;
            }
        }
        for (std::size_t i = 0; i < c.argCount(); ++i) {
            if (c.encode == nullptr && !isNumber(c.args[i].kind)) {
                return false;
            }
        }
    }
    return true;
}

// Every placeholder of a log line is closed and names a number among the row's arguments, or
// one of the names the line may use besides them.
constexpr bool placeholdersAreKnown(const CommandSpec& c, std::string_view line,
                                    std::span<const std::string_view> besides) {
    for (auto open = line.find('{'); open != std::string_view::npos;
         open = line.find('{', open + 1)) {
        const auto close = line.find('}', open);
        if (close == std::string_view::npos) {
            return false;
        }
        const std::string_view name = placeholderName(line.substr(open + 1, close - open - 1));
        const ArgSpec* arg = argNamed(c, name);
        const bool known = (arg != nullptr && isNumber(arg->kind)) ||
                           std::find(besides.begin(), besides.end(), name) != besides.end();
        if (!known) {
            return false;
        }
    }
    return true;
}

constexpr std::string_view kCallNames[] = {"sync"};
constexpr std::string_view kEntryNames[] = {"channel", "position", "value"};

constexpr bool logLinesNameTheirArguments() {
    for (const CommandSpec& c : kCommandTable) {
        if (!placeholdersAreKnown(c, c.log, kCallNames) ||
            !placeholdersAreKnown(c, c.entryLog, kEntryNames)) {
            return false;
        }
    }
    return true;
}

static_assert(namesAreUnique(), "two commands share a name");
static_assert(frameKeysAreUnique(), "two commands share a group, item and operation");
static_assert(argumentsAreSendable(), "a command without an encoder takes a list or a real");
static_assert(logLinesNameTheirArguments(), "a log line names no numeric argument of its row");

}  // namespace

const CommandSpec* findCommand(std::string_view name) {
    const auto it = std::find_if(kCommandTable.begin(), kCommandTable.end(),
                                 [&](const CommandSpec& c) { return c.name == name; });
    return it == kCommandTable.end() ? nullptr : &*it;
}

std::optional<CommandPayload> encodeCommand(const CommandSpec& definition, const CommandArgs& args,
                                            int inputChannels) {
    if (definition.encode != nullptr) {
        return definition.encode(EncodeInput{definition, args, inputChannels});
    }
    std::array<std::uint8_t, 2 * kMaxCommandArgs> bytes{};
    std::size_t length = 0;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i].kind() == ArgKind::Word) {
            const auto word = encodeU16(args.u16(i));
            bytes[length++] = word[0];
            bytes[length++] = word[1];
        } else {
            bytes[length++] = static_cast<std::uint8_t>(args[i].integer());
        }
    }
    return CommandPayload::layout(definition.name, std::span(bytes).first(length), 0, 0, 0,
                                  kMaxPayload);
}

std::string commandLogLine(std::string_view log, const CommandSpec& definition,
                           const CommandArgs& args, bool synchronous,
                           std::span<const LogValue> extra) {
    std::string line;
    std::size_t at = 0;
    for (auto open = log.find('{'); open != std::string_view::npos; open = log.find('{', at)) {
        const auto close = log.find('}', open);
        line.append(log.substr(at, open - at));
        const std::string_view placeholder = log.substr(open + 1, close - open - 1);
        const std::string_view name = placeholderName(placeholder);
        int value = synchronous ? 1 : 0;
        for (std::size_t i = 0; i < definition.argCount() && i < args.size(); ++i) {
            if (definition.args[i].name == name) {
                value = args[i].integer();
            }
        }
        for (const LogValue& v : extra) {
            if (v.name == name) {
                value = v.value;
            }
        }
        char text[16];
        if (placeholder.ends_with(":x")) {
            std::snprintf(text, sizeof text, "%x", static_cast<unsigned>(value));
        } else {
            std::snprintf(text, sizeof text, "%d", value);
        }
        line += text;
        at = close + 1;
    }
    line.append(log.substr(at));
    return line;
}

}  // namespace oberin
