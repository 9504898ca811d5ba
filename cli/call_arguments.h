#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "device/command_args.h"

namespace oberin::cli {

// One argument of a device command as given on the command line, converted and owned; lists
// are comma-separated ("1.5,0,0,2.25"), and an empty argument is an empty list.
struct ArgValue {
    ArgKind kind = ArgKind::Byte;
    long long integer = 0;
    float real = 0;
    std::vector<std::uint8_t> bytes;
    std::vector<float> reals;
    std::vector<std::uint32_t> words;

    // The value as the device reads it; a view of the lists, valid while this value lives.
    CommandArg view() const;
};

// The kind's suffix as `list` writes it after an argument's name ("" for a byte): "s8",
// "u16", "real", "bytes", "reals", "u16s" or "masks".
std::string_view kindSuffix(ArgKind kind);

// Converts one command-line argument. On failure returns nullopt and sets `error` to a message
// that says what the value must be. maskLimit is the largest mask the unit's width holds.
std::optional<ArgValue> parseArgument(const ArgDef& param, std::string_view text,
                                      std::uint32_t maskLimit, std::string& error);

}  // namespace oberin::cli
