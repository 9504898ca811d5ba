/*
 * Checks a command's given arguments against the limits of their definitions and, when any falls
 * outside, builds a second argument list with each limited value passed through encodedWithin. The
 * constructor scans first and stops at the first argument out of limit. Only then does it fill
 * values_, together with the per-position bytes_, reals_ and words_ lists that heldValue and
 * heldList write into, and wrap values_ as heldArgs_.
 */
#include "device/legal_args.h"

#include <algorithm>
#include <string>

namespace oberin {
namespace {

bool within(const ValueLimit& limit, const CommandArg& value) {
    const auto inLimit = [&](auto v) { return limit.holds(static_cast<double>(v)); };
    switch (value.kind()) {
        case ArgKind::Real:
            return inLimit(value.real());
        case ArgKind::Bytes:
            // List kinds pass only when every entry does; an empty list passes, as all_of over
            // nothing is true.
            return std::all_of(value.bytes().begin(), value.bytes().end(), inLimit);
        case ArgKind::Reals:
            return std::all_of(value.reals().begin(), value.reals().end(), inLimit);
        case ArgKind::Words:
        case ArgKind::Masks:
            return std::all_of(value.words().begin(), value.words().end(), inLimit);
        // Every other kind, such as Byte, SignedByte and Word, is judged by its integer value.
        default:
            return inLimit(value.integer());
    }
}

// A list with each entry held within the limit.
template <typename T>
std::span<const T> heldList(const ValueLimit& limit, std::span<const T> given, std::vector<T>& copy,
                            const std::string& what) {
    copy.clear();
    for (const T v : given) {
        copy.push_back(static_cast<T>(encodedWithin(limit, static_cast<double>(v), what.c_str())));
    }
    return copy;
}

}  // namespace

bool withinArgLimit(const ArgDef& arg, const CommandArg& value) {
    return !arg.limit || within(*arg.limit, value);
}

LegalArgs::LegalArgs(const CommandDef& definition, const CommandArgs& given) : given_(given) {
    // Arguments beyond the definition's count have no ArgDef and are never checked; the second
    // loop keeps them as given.
    const std::size_t count = std::min(given.size(), definition.argCount());
    for (std::size_t i = 0; i < count && !held_; ++i) {
        const ArgDef& arg = definition.args[i];
        held_ = !withinArgLimit(arg, given[i]);
    }
    if (!held_) {
        return;
    }
    for (std::size_t i = 0; i < given.size(); ++i) {
        const ArgDef* arg = i < count ? &definition.args[i] : nullptr;
        values_.push_back(arg && arg->limit ? heldValue(*arg, given[i], i) : given[i]);
    }
    // Built only after the loop, so it wraps values_ once all of its entries are in place.
    heldArgs_ = CommandArgs(values_);
}

CommandArg LegalArgs::heldValue(const ArgDef& arg, const CommandArg& value, std::size_t i) {
    const ValueLimit& limit = *arg.limit;
    const std::string what(arg.name);
    const auto held = [&](double v) { return encodedWithin(limit, v, what.c_str()); };
    switch (value.kind()) {
        case ArgKind::Byte:
            return CommandArg(static_cast<std::uint8_t>(held(value.integer())));
        case ArgKind::SignedByte:
            return CommandArg(static_cast<std::int8_t>(held(value.integer())));
        case ArgKind::Word:
            return CommandArg(static_cast<std::uint16_t>(held(value.integer())));
        case ArgKind::Real:
            return CommandArg(static_cast<float>(held(value.real())));
        case ArgKind::Bytes:
            return CommandArg(heldList(limit, value.bytes(), bytes_[i], what));
        case ArgKind::Reals:
            return CommandArg(heldList(limit, value.reals(), reals_[i], what));
        case ArgKind::Words:
        case ArgKind::Masks:
            return CommandArg(heldList(limit, value.words(), words_[i], what));
    }
    // Kinds not named in the switch are kept as given.
    return value;
}

}  // namespace oberin
