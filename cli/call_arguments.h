#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace oberin::cli {

// What one argument of a device command takes on the command line. Lists are comma-separated
// ("1.5,0,0,2.25"); an empty argument is an empty list.
enum class ArgKind {
    Byte,        // 0 to 255 (decimal or 0x hexadecimal)
    SignedByte,  // -128 to 127
    Word,        // 0 to 65535
    Real,        // a decimal number
    Bytes,       // a list of bytes
    Reals,       // a list of decimal numbers
    Words,       // a list of 16-bit numbers
    Masks,       // a list of input mix masks, each within the mask width of the unit
};

struct ArgSpec {
    std::string name;
    ArgKind kind = ArgKind::Byte;
};

// Reads an argument signature: names separated by spaces, each a byte unless suffixed with
// ":s8", ":u16", ":real", ":bytes", ":reals", ":u16s" or ":masks". nullopt for an unknown
// suffix.
std::optional<std::vector<ArgSpec>> parseSignature(std::string_view signature);

// The kind's suffix as a signature writes it ("" for a byte).
std::string_view kindSuffix(ArgKind kind);

struct ArgValue {
    ArgKind kind = ArgKind::Byte;
    long long integer = 0;
    float real = 0;
    std::vector<std::uint8_t> bytes;
    std::vector<float> reals;
    std::vector<std::uint32_t> words;
};

// Converts one command-line argument. On failure returns nullopt and sets `error` to a message
// that says what the value must be. maskLimit is the largest mask the unit's width holds.
std::optional<ArgValue> parseArgument(const ArgSpec& param, std::string_view text,
                                      std::uint32_t maskLimit, std::string& error);

// The converted arguments of one call, read by position. Reading a position with the wrong
// accessor is a fault of the command table: it yields 0 or an empty list and marks the
// arguments as misused, which the tests check for every command.
class CallArgs {
public:
    CallArgs() = default;
    explicit CallArgs(std::vector<ArgValue> values) : values_(std::move(values)) {}

    std::uint8_t u8(std::size_t i) const;
    std::int8_t s8(std::size_t i) const;
    std::uint16_t u16(std::size_t i) const;
    float real(std::size_t i) const;
    std::span<const std::uint8_t> bytes(std::size_t i) const;
    std::span<const float> reals(std::size_t i) const;
    std::span<const std::uint32_t> words(std::size_t i) const;  // Words or Masks
    bool misused() const { return misused_; }

private:
    const ArgValue* at(std::size_t i, ArgKind kind, ArgKind alternative) const;

    std::vector<ArgValue> values_;
    mutable bool misused_ = false;
};

}  // namespace oberin::cli
