/*
 * Typed reads of a call's arguments by position. Each accessor asks at() for its slot with the
 * kind it expects. It then narrows the stored integer or returns the stored view. When the slot is
 * missing or holds another kind, it falls back to 0 or an empty span.
 */
#include "device/command_args.h"

namespace oberin {

const CommandArg* CommandArgs::at(std::size_t i, ArgKind kind) const {
    if (i >= values_.size() || values_[i].kind() != kind) {
        // The flag is mutable, so even a const read records the misuse, and a later misused()
        // check still sees it.
        misused_ = true;
        return nullptr;
    }
    return &values_[i];
}

std::uint8_t CommandArgs::u8(std::size_t i) const {
    const CommandArg* v = at(i, ArgKind::Byte);
    // A Byte slot was built from a uint8_t, so the cast back gives the same value.
    return v ? static_cast<std::uint8_t>(v->integer()) : 0;
}

std::int8_t CommandArgs::s8(std::size_t i) const {
    const CommandArg* v = at(i, ArgKind::SignedByte);
    return v ? static_cast<std::int8_t>(v->integer()) : 0;
}

std::uint16_t CommandArgs::u16(std::size_t i) const {
    const CommandArg* v = at(i, ArgKind::Word);
    return v ? static_cast<std::uint16_t>(v->integer()) : 0;
}

float CommandArgs::real(std::size_t i) const {
    const CommandArg* v = at(i, ArgKind::Real);
    return v ? v->real() : 0.0f;
}

std::span<const std::uint8_t> CommandArgs::bytes(std::size_t i) const {
    const CommandArg* v = at(i, ArgKind::Bytes);
    return v ? v->bytes() : std::span<const std::uint8_t>();
}

std::span<const float> CommandArgs::reals(std::size_t i) const {
    const CommandArg* v = at(i, ArgKind::Reals);
    return v ? v->reals() : std::span<const float>();
}

std::span<const std::uint32_t> CommandArgs::words(std::size_t i) const {
    const CommandArg* v = at(i, ArgKind::Words);
    return v ? v->words() : std::span<const std::uint32_t>();
}

}  // namespace oberin
