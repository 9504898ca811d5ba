#pragma once

#include <cstddef>
#include <deque>
#include <optional>

#include "device/dsp_command.h"
#include "device/target_rule.h"

namespace oberin {

// The rule of a write, from the command table's row of the same frame key; nullopt for a read,
// an acknowledgement, or a write that is never replaced. The rows without one change or select
// state other writes depend on (scenes, links, channel types, source, EQ reset, input EQ,
// calibration), so nothing is moved past them.
std::optional<TargetRule> targetRuleOf(const DspCommand& command);

// True when both writes set the same values on the unit: same command, same target, same
// payload length (so the newer one overwrites every value the older one carries).
bool sameTarget(const DspCommand& older, const DspCommand& newer);

// The position of the waiting write that `newer` replaces in place, or nullopt when `newer`
// goes to the tail. Searched from the tail: a write that cannot be replaced, or one of the
// same item whose channels overlap without being the same, stops the search, so no write ever
// passes another that touches what it sets.
std::optional<std::size_t> replaceableWrite(const std::deque<DspCommand>& waiting,
                                            const DspCommand& newer);

}  // namespace oberin
