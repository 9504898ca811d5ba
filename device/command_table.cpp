/*
 * Checks the command table while compiling, finds rows by name or frame key, encodes a call's
 * payload and fills a row's log lines. Each static_assert runs one constexpr rule over all rows of
 * kCommandTable, so a row breaking it stops the build. encodeCommand hands the given arguments to
 * LegalArgs, encodes legal.args() and only then calls noteMisuse on the given ones. commandLogLine
 * replaces each braced placeholder with an argument, an extra value or the sync flag.
 */
#include "device/command_table.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "device/legal_args.h"
#include "device/value_encoding.h"

namespace oberin {
namespace {

// ---- Checks the table must pass to build ----

constexpr bool isNumber(ArgKind kind) {
    // These three kinds are the ones the default encoding writes as bytes and a log line prints as
    // one integer.
    return kind == ArgKind::Byte || kind == ArgKind::SignedByte || kind == ArgKind::Word;
}

constexpr const ArgDef* argNamed(const CommandDef& c, std::string_view name) {
    // Only named arguments are searched, since argCount stops at the first empty name.
    for (std::size_t i = 0; i < c.argCount(); ++i) {
        if (c.args[i].name == name) {
            return &c.args[i];
        }
    }
    return nullptr;
}

// The name in a log placeholder, without its ":x".
constexpr std::string_view placeholderName(std::string_view placeholder) {
    // For example, "module:x" gives "module", and "scene" is returned as it is.
    return placeholder.ends_with(":x") ? placeholder.substr(0, placeholder.size() - 2)
                                       : placeholder;
}

// True when no two rows of the table clash.
template <typename Clash>
constexpr bool noTwoRows(Clash clash) {
    // Each pair of rows is compared once with the later row first. A row is never compared with
    // itself.
    for (std::size_t i = 0; i < kCommandTable.size(); ++i) {
        for (std::size_t j = 0; j < i; ++j) {
            if (clash(kCommandTable[i], kCommandTable[j])) {
                return false;
            }
        }
    }
    return true;
}

constexpr bool namesAreUnique() {
    return noTwoRows([](const CommandDef& a, const CommandDef& b) { return a.name == b.name; });
}

// One row per frame key: the unit tells commands apart by group, item and operation alone.
constexpr bool frameKeysAreUnique() {
    // findCommand by frame key returns the first match, so a second row with the same key could
    // never be found.
    return noTwoRows([](const CommandDef& a, const CommandDef& b) {
        return a.group == b.group && a.item == b.item && a.optype == b.optype;
    });
}

// Arguments are named without gaps, and a row without an encoder sends numbers only.
constexpr bool argumentsAreSendable() {
    for (const CommandDef& c : kCommandTable) {
        // Any name after the first empty one would be a gap that argCount, and so every other
        // loop, never reaches.
        for (std::size_t i = c.argCount(); i < c.args.size(); ++i) {
            if (!c.args[i].name.empty()) {
                return false;
            }
        }
        for (std::size_t i = 0; i < c.argCount(); ++i) {
            // encodeLegal's default path writes only one byte or a two-byte Word per argument. It
            // cannot write lists or reals.
            if (c.encode == nullptr && !isNumber(c.args[i].kind)) {
                return false;
            }
        }
    }
    return true;
}

// Every placeholder of a log line is closed and names a number among the row's arguments, or
// one of the names the line may use besides them.
constexpr bool placeholdersAreKnown(const CommandDef& c, std::string_view line,
                                    std::span<const std::string_view> besides) {
    // Each search resumes after the previous '{'. commandLogLine relies on every '{' having a '}',
    // so an unclosed one fails the build.
    for (auto open = line.find('{'); open != std::string_view::npos;
         open = line.find('{', open + 1)) {
        const auto close = line.find('}', open);
        if (close == std::string_view::npos) {
            return false;
        }
        const std::string_view name = placeholderName(line.substr(open + 1, close - open - 1));
        const ArgDef* arg = argNamed(c, name);
        // For example, "{channel}" in an entryLog is accepted through kEntryNames even when the
        // row has no argument of that name. An empty line has no braces and passes.
        const bool known = (arg != nullptr && isNumber(arg->kind)) ||
                           std::find(besides.begin(), besides.end(), name) != besides.end();
        if (!known) {
            return false;
        }
    }
    return true;
}

// A row's log may also name "{sync}". An entryLog may also name the three per-entry values, which
// are passed to commandLogLine as extra values.
constexpr std::string_view kCallNames[] = {"sync"};
constexpr std::string_view kEntryNames[] = {"channel", "position", "value"};

constexpr bool logLinesNameTheirArguments() {
    for (const CommandDef& c : kCommandTable) {
        if (!placeholdersAreKnown(c, c.log, kCallNames) ||
            !placeholdersAreKnown(c, c.entryLog, kEntryNames)) {
            return false;
        }
    }
    return true;
}

constexpr bool startsWithRangeHeader(const CommandDef& c) {
    // Stops at kRange's first unnamed slot, so exactly the row's first four arguments are checked.
    for (std::size_t i = 0;
         i < command_rows::kRange.size() && !command_rows::kRange[i].name.empty(); ++i) {
        if (c.args[i].name != command_rows::kRange[i].name || c.args[i].kind != ArgKind::Byte) {
            return false;
        }
    }
    return true;
}

// Only writes are replaced; a range rule reads the range header and a keyed rule reads
// arguments of one byte each, so both need their row to start with them.
constexpr bool targetRulesFitTheirRows() {
    for (const CommandDef& c : kCommandTable) {
        if (!c.target) {
            continue;
        }
        if (c.optype != kOpWrite) {
            return false;
        }
        switch (c.target->kind) {
            case TargetKind::Whole:
                break;
            case TargetKind::Range:
                if (!startsWithRangeHeader(c)) {
                    return false;
                }
                break;
            case TargetKind::Keyed:
                // A keyed rule reads its first keyBytes arguments as the key. For example,
                // Filter_Ctrl's keyed(4) covers scene, source, channel and filter, each of which
                // must be a Byte.
                if (c.target->keyBytes == 0 || c.target->keyBytes > c.argCount()) {
                    return false;
                }
                for (std::size_t i = 0; i < c.target->keyBytes; ++i) {
                    if (c.args[i].kind != ArgKind::Byte) {
                        return false;
                    }
                }
                break;
        }
    }
    return true;
}

constexpr bool takesOperation(const Answer& a, std::uint8_t optype) {
    // kAnyOperation accepts every operation; a row with no decoder takes no frame at all.
    return a.decode != nullptr && (a.optype == optype || a.optype == kAnyOperation);
}

// A read is answered by a report of its item; a write by an acknowledgement, or (the
// handshake) by whatever frame of its item comes back.
constexpr bool answersFitTheirRows() {
    for (const CommandDef& c : kCommandTable) {
        if (c.answer.decode == nullptr) {
            continue;
        }
        // Any operation other than a read request, writes included, expects an ack. kAnyOperation
        // passes either way, as Hand_Connect and Get_Flash_Version use it.
        const std::uint8_t expected = c.optype == kOpReadRequest ? kOpReport : kOpAck;
        if (c.answer.optype != expected && c.answer.optype != kAnyOperation) {
            return false;
        }
    }
    return true;
}

// Each answer frame goes to one decoder: no two rows of one item take the same operation.
constexpr bool answersAreUnique() {
    return noTwoRows([](const CommandDef& a, const CommandDef& b) {
        const bool sameItem = a.group == b.group && a.item == b.item;
        // A row answered on any operation clashes with every other decoded row of its item.
        // Otherwise two rows clash when one's answer takes the other's operation. For example,
        // CH_Type_Ctrl takes acks and Get_CH_Type takes reports on the same item, so they do not
        // clash.
        return sameItem && a.answer.decode != nullptr &&
               (takesOperation(b.answer, a.answer.optype) ||
                (a.answer.optype == kAnyOperation && b.answer.decode != nullptr));
    });
}

static_assert(namesAreUnique(), "two commands share a name");
static_assert(frameKeysAreUnique(), "two commands share a group, item and operation");
static_assert(argumentsAreSendable(), "a command without an encoder takes a list or a real");
static_assert(logLinesNameTheirArguments(), "a log line names no numeric argument of its row");
static_assert(targetRulesFitTheirRows(), "a target rule on a read or on arguments it cannot key");
static_assert(answersFitTheirRows(), "a read answered by no report, or a write by no ack");
static_assert(answersAreUnique(), "two rows of one item are answered with the same operation");

}  // namespace

const CommandDef* findCommand(std::string_view name) {
    const auto it = std::find_if(kCommandTable.begin(), kCommandTable.end(),
                                 [&](const CommandDef& c) { return c.name == name; });
    return it == kCommandTable.end() ? nullptr : &*it;
}

// At most one row matches, because frameKeysAreUnique holds.
const CommandDef* findCommand(std::uint8_t group, std::uint8_t item, std::uint8_t optype) {
    const auto it =
        std::find_if(kCommandTable.begin(), kCommandTable.end(), [&](const CommandDef& c) {
            return c.group == group && c.item == item && c.optype == optype;
        });
    return it == kCommandTable.end() ? nullptr : &*it;
}

namespace {

// The payload of arguments already within their rows' limits.
std::optional<CommandPayload> encodeLegal(const CommandDef& definition, const CommandArgs& args,
                                          int inputChannels) {
    // Rows with an encoder lay out their own payload and write their own log lines.
    if (definition.encode != nullptr) {
        return definition.encode(EncodeInput{definition, args, inputChannels});
    }
    // Sized for kMaxCommandArgs arguments of two bytes each.
    std::array<std::uint8_t, 2 * kMaxCommandArgs> bytes{};
    std::size_t length = 0;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i].kind() == ArgKind::Word) {
            const auto word = encodeU16(args.u16(i));
            bytes[length++] = word[0];
            bytes[length++] = word[1];
        } else {
            // Byte and SignedByte send the low byte of the integer; for example, -6 goes out as
            // 0xFA.
            bytes[length++] = static_cast<std::uint8_t>(args[i].integer());
        }
    }
    // The arguments form the whole header, with no entries and no values required. The frame's own
    // payload limit is the only bound.
    return CommandPayload::layout(definition.name, std::span(bytes).first(length), 0, 0, 0,
                                  kMaxPayload);
}

}  // namespace

std::optional<CommandPayload> encodeCommand(const CommandDef& definition, const CommandArgs& given,
                                            int inputChannels) {
    const LegalArgs legal(definition, given);
    // Encodes the values LegalArgs produced, not the raw ones given.
    auto payload = encodeLegal(definition, legal.args(), inputChannels);
    // Runs after encoding, so it also runs when the payload was refused.
    given.noteMisuse(legal.args());
    return payload;
}

std::string commandLogLine(std::string_view log, const CommandDef& definition,
                           const CommandArgs& args, bool synchronous,
                           std::span<const LogValue> extra) {
    std::string line;
    std::size_t at = 0;
    // `at` marks the end of the last placeholder handled. Each pass appends the literal text
    // before '{', then the value; the text after the final placeholder is appended after the loop.
    for (auto open = log.find('{'); open != std::string_view::npos; open = log.find('{', at)) {
        const auto close = log.find('}', open);
        line.append(log.substr(at, open - at));
        const std::string_view placeholder = log.substr(open + 1, close - open - 1);
        const std::string_view name = placeholderName(placeholder);
        // A name matching neither an argument nor an extra value keeps this default; that is how
        // "{sync}" is filled.
        int value = synchronous ? 1 : 0;
        for (std::size_t i = 0; i < definition.argCount() && i < args.size(); ++i) {
            if (definition.args[i].name == name) {
                value = args[i].integer();
            }
        }
        // Extra values are checked after the arguments, so an extra value overrides an argument of
        // the same name.
        for (const LogValue& v : extra) {
            if (v.name == name) {
                value = v.value;
            }
        }
        // Sixteen bytes hold any int in decimal or hex, plus the terminator. For example,
        // source_code 16 prints as "10" under ":x", giving "source(0x10)".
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
