#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "device/unit_limits.h"

namespace oberin {

// What one argument of a command is: a number of one of the unit's widths, or a list.
enum class ArgKind : std::uint8_t {
    Byte,        // 0 to 255
    SignedByte,  // -128 to 127
    Word,        // 0 to 65535, sent big-endian where it is sent as it is
    Real,        // a decimal number, encoded by its command
    Bytes,       // a list of bytes
    Reals,       // a list of decimal numbers
    Words,       // a list of 16-bit numbers
    Masks,       // a list of input mix masks, each as wide as the unit's input channel count asks
};

// One argument of a command as the command table declares it. `limit`: the values the unit
// accepts for it (each entry of a list); the encoders are only ever handed values within it.
struct ArgDef {
    std::string_view name;
    ArgKind kind = ArgKind::Byte;
    std::optional<ValueLimit> limit = std::nullopt;
};

// Whether a value of kind `given` may stand for an argument declared `declared` (a list of
// masks is handed over as 16-bit numbers).
constexpr bool argFits(ArgKind declared, ArgKind given) {
    return declared == given || (declared == ArgKind::Masks && given == ArgKind::Words);
}

// One argument value of a call: a number, or a view of a list the caller keeps alive for the
// call. Built implicitly from the typed parameters of the named operations.
class CommandArg {
public:
    CommandArg(std::uint8_t v) : kind_(ArgKind::Byte), integer_(v) {}
    CommandArg(std::int8_t v) : kind_(ArgKind::SignedByte), integer_(v) {}
    CommandArg(std::uint16_t v) : kind_(ArgKind::Word), integer_(v) {}
    CommandArg(float v) : kind_(ArgKind::Real), real_(v) {}
    CommandArg(std::span<const std::uint8_t> v) : kind_(ArgKind::Bytes), bytes_(v) {}
    CommandArg(std::span<const float> v) : kind_(ArgKind::Reals), reals_(v) {}
    CommandArg(std::span<const std::uint32_t> v) : kind_(ArgKind::Words), words_(v) {}

    ArgKind kind() const { return kind_; }
    int integer() const { return integer_; }
    float real() const { return real_; }
    std::span<const std::uint8_t> bytes() const { return bytes_; }
    std::span<const float> reals() const { return reals_; }
    std::span<const std::uint32_t> words() const { return words_; }

private:
    ArgKind kind_;
    int integer_ = 0;
    float real_ = 0;
    std::span<const std::uint8_t> bytes_;
    std::span<const float> reals_;
    std::span<const std::uint32_t> words_;
};

// The arguments of one call, read by position in the order the command declares them. Reading
// a position as another kind than it holds is a fault of the command's encoder: it yields 0 or
// an empty list and marks the arguments as misused, which the device then refuses.
class CommandArgs {
public:
    explicit CommandArgs(std::span<const CommandArg> values) : values_(values) {}

    std::size_t size() const { return values_.size(); }
    const CommandArg& operator[](std::size_t i) const { return values_[i]; }

    std::uint8_t u8(std::size_t i) const;
    std::int8_t s8(std::size_t i) const;
    std::uint16_t u16(std::size_t i) const;
    float real(std::size_t i) const;
    std::span<const std::uint8_t> bytes(std::size_t i) const;
    std::span<const float> reals(std::size_t i) const;
    std::span<const std::uint32_t> words(std::size_t i) const;
    bool misused() const { return misused_; }
    // Takes over a misuse found while a copy of these arguments was read.
    void noteMisuse(const CommandArgs& copy) const { misused_ = misused_ || copy.misused_; }

private:
    const CommandArg* at(std::size_t i, ArgKind kind) const;

    std::span<const CommandArg> values_;
    mutable bool misused_ = false;
};

}  // namespace oberin
