#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "device/command_args.h"
#include "device/command_table.h"

namespace oberin {

// The arguments of one call as its encoder gets them: every value its row limits within the
// row's limit. Values already within are handed on as they are (the usual case costs a check of
// each value); otherwise the call's values are copied with the ones outside held at the nearest
// end of their limit, each counted and logged (encodedWithin).
// True when every value of `value` (each entry of a list) is within the argument's limit, or the
// argument has none.
bool withinArgLimit(const ArgDef& arg, const CommandArg& value);

class LegalArgs {
public:
    LegalArgs(const CommandDef& definition, const CommandArgs& given);
    LegalArgs(const LegalArgs&) = delete;
    LegalArgs& operator=(const LegalArgs&) = delete;

    const CommandArgs& args() const { return held_ ? heldArgs_ : given_; }

private:
    CommandArg heldValue(const ArgDef& arg, const CommandArg& value, std::size_t i);

    const CommandArgs& given_;
    bool held_ = false;
    // The copies the held arguments view; one slot per argument, so no view moves.
    std::array<std::vector<std::uint8_t>, kMaxCommandArgs> bytes_;
    std::array<std::vector<float>, kMaxCommandArgs> reals_;
    std::array<std::vector<std::uint32_t>, kMaxCommandArgs> words_;
    std::vector<CommandArg> values_;
    CommandArgs heldArgs_{{}};
};

}  // namespace oberin
