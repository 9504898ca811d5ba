/*
 * Converts command-line text into typed device-command arguments. parseArgument picks integer,
 * real or comma-list parsing by the argument's kind and checks the kind's range. It then checks
 * the command's own value limit, and on failure builds an error message that names the expected
 * form. ArgValue::view hands the owned values to the device as a CommandArg.
 */
#include "cli/call_arguments.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "device/legal_args.h"

namespace oberin::cli {
namespace {

// Links each kind to the suffix `list` prints and to the phrase that error messages use.
struct KindName {
    ArgKind kind;
    std::string_view suffix;
    std::string_view description;  // for error messages
};

constexpr KindName kKinds[] = {
    {ArgKind::Byte, "", "a byte (0 to 255)"},
    {ArgKind::SignedByte, "s8", "a signed byte (-128 to 127)"},
    {ArgKind::Word, "u16", "a 16-bit number (0 to 65535)"},
    {ArgKind::Real, "real", "a decimal number"},
    {ArgKind::Bytes, "bytes", "a comma-separated list of bytes (0 to 255)"},
    {ArgKind::Reals, "reals", "a comma-separated list of decimal numbers"},
    {ArgKind::Words, "u16s", "a comma-separated list of 16-bit numbers (0 to 65535)"},
    {ArgKind::Masks, "masks", "a comma-separated list of input masks"},
};

const KindName& kindName(ArgKind kind) {
    for (const KindName& k : kKinds) {
        if (k.kind == kind) {
            return k;
        }
    }
    // An unlisted kind falls back to the byte entry, so this lookup never fails.
    return kKinds[0];
}

// Accepts an optional sign and a 0x or 0X prefix, so "-0x1F" gives -31. The rest must be all
// digits of that base, so "12a", "0x" and "" fail.
std::optional<long long> parseInteger(std::string_view text) {
    bool negative = false;
    if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    int base = 10;
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        text.remove_prefix(2);
    }
    if (text.empty()) {
        return std::nullopt;
    }
    long long value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    if (ec != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return negative ? -value : value;
}

std::optional<float> parseReal(std::string_view text) {
    // std::from_chars does not take a leading plus, so it is dropped here; a minus stays for
    // from_chars to read.
    if (!text.empty() && text[0] == '+') {
        text.remove_prefix(1);
    }
    float value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Infinities and NaN, which from_chars can parse, are refused along with empty text and
    // trailing characters.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() ||
        !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

std::optional<long long> parseInRange(std::string_view text, long long low, long long high) {
    const auto v = parseInteger(text);
    if (!v || *v < low || *v > high) {
        return std::nullopt;
    }
    return v;
}

std::string limitText(const ValueLimit& limit) {
    char text[64];
    // %g keeps the limits short, so -80 and 12 give "-80 to 12".
    std::snprintf(text, sizeof text, "%g to %g", limit.lowest, limit.highest);
    return text;
}

// Empty text is an empty list; otherwise every comma splits, so "1,,2" yields an empty middle item
// and "1," an empty last one, and the item parsers reject both.
std::vector<std::string_view> splitList(std::string_view text) {
    std::vector<std::string_view> items;
    if (text.empty()) {
        return items;
    }
    for (;;) {
        const auto comma = text.find(',');
        items.push_back(text.substr(0, comma));
        if (comma == std::string_view::npos) {
            return items;
        }
        text.remove_prefix(comma + 1);
    }
}

}  // namespace

std::string_view kindSuffix(ArgKind kind) {
    return kindName(kind).suffix;
}

std::optional<ArgValue> parseArgument(const ArgDef& param, std::string_view text,
                                      std::uint32_t maskLimit, std::string& error) {
    ArgValue value;
    value.kind = param.kind;
    bool ok = true;
    switch (param.kind) {
        case ArgKind::Byte:
        case ArgKind::SignedByte:
        case ArgKind::Word: {
            const long long low = param.kind == ArgKind::SignedByte ? -128 : 0;
            const long long high = param.kind == ArgKind::Byte         ? 255
                                   : param.kind == ArgKind::SignedByte ? 127
                                                                       : 65535;
            const auto v = parseInRange(text, low, high);
            ok = v.has_value();
            value.integer = v.value_or(0);
            break;
        }
        case ArgKind::Real: {
            const auto v = parseReal(text);
            ok = v.has_value();
            value.real = v.value_or(0);
            break;
        }
        case ArgKind::Bytes:
            // A bad item does not stop the loop. ok stays false, a 0 is kept in its place, and the
            // whole argument is refused below.
            for (std::string_view item : splitList(text)) {
                const auto v = parseInRange(item, 0, 255);
                ok = ok && v.has_value();
                value.bytes.push_back(static_cast<std::uint8_t>(v.value_or(0)));
            }
            break;
        case ArgKind::Reals:
            for (std::string_view item : splitList(text)) {
                const auto v = parseReal(item);
                ok = ok && v.has_value();
                value.reals.push_back(v.value_or(0));
            }
            break;
        case ArgKind::Words:
        case ArgKind::Masks: {
            // Masks are bounded by the caller's maskLimit, so a mask wider than the unit's inputs
            // is refused here.
            const long long high = param.kind == ArgKind::Words ? 65535 : maskLimit;
            for (std::string_view item : splitList(text)) {
                const auto v = parseInRange(item, 0, high);
                ok = ok && v.has_value();
                value.words.push_back(static_cast<std::uint32_t>(v.value_or(0)));
            }
            break;
        }
    }
    // The message repeats the text and the kind's phrase, for example: argument 'x' is 'abc'; it
    // must be a decimal number.
    if (!ok) {
        error = "argument '" + std::string(param.name) + "' is '" + std::string(text) +
                "'; it must be " + std::string(kindName(param.kind).description);
        if (param.kind == ArgKind::Masks) {
            error += " (0 to " + std::to_string(maskLimit) + " for the unit's input channels)";
        }
        return std::nullopt;
    }
    // Only a value of the right form reaches the command's own limit check, which sees it through
    // view(), as the device would.
    if (!withinArgLimit(param, value.view())) {
        error = "argument '" + std::string(param.name) + "' is '" + std::string(text) +
                "'; the unit takes " + limitText(*param.limit);
        return std::nullopt;
    }
    return value;
}

CommandArg ArgValue::view() const {
    switch (kind) {
        case ArgKind::Byte:
            return static_cast<std::uint8_t>(integer);
        case ArgKind::SignedByte:
            return static_cast<std::int8_t>(integer);
        case ArgKind::Word:
            return static_cast<std::uint16_t>(integer);
        case ArgKind::Real:
            return real;
        case ArgKind::Bytes:
            return std::span<const std::uint8_t>(bytes);
        case ArgKind::Reals:
            return std::span<const float>(reals);
        case ArgKind::Words:
        case ArgKind::Masks:
            // Words and Masks both fall through to the span over words, which is also the result
            // for any kind the switch does not list.
            break;
    }
    return std::span<const std::uint32_t>(words);
}

}  // namespace oberin::cli
