/*
 * Decides whether a newly queued DSP write can take the place of a write already waiting, instead
 * of being appended. Each command's TargetRule comes from its command table row. sameTarget says
 * whether two writes set exactly the same values. replaceableWrite walks the waiting deque from
 * the tail and returns the first write that sameTarget matches. overlaps ends that walk at any
 * write of the same item that touches part of what the newer one sets, so writes never pass each
 * other.
 */
#include "device/command_target.h"

#include <algorithm>

#include "device/command_table.h"

namespace oberin {
namespace {

// The range header: scene, source, first channel, last channel.
constexpr std::size_t kRangeHeader = 4;

// Compares only the three frame key fields; the payloads are not looked at.
bool sameItem(const DspCommand& a, const DspCommand& b) {
    return a.mcmd == b.mcmd && a.subcmd == b.subcmd && a.optype == b.optype;
}

// Both payloads must hold at least n bytes before their first n are compared, so a short payload
// never matches; n of 0 matches any two commands.
bool samePrefix(const DspCommand& a, const DspCommand& b, std::size_t n) {
    return a.len >= n && b.len >= n &&
           std::equal(a.payloadBytes.begin(), a.payloadBytes.begin() + static_cast<long>(n),
                      b.payloadBytes.begin());
}

// Two range writes of one item for the same scene and source whose channels overlap. A header
// too short to read is taken to overlap everything.
bool rangesMeet(const DspCommand& a, const DspCommand& b) {
    if (a.len < kRangeHeader || b.len < kRangeHeader) {
        return true;
    }
    if (!samePrefix(a, b, 2)) {
        return false;
    }
    const std::uint8_t aFirst = a.payloadBytes[2];
    const std::uint8_t aLast = a.payloadBytes[3];
    const std::uint8_t bFirst = b.payloadBytes[2];
    const std::uint8_t bLast = b.payloadBytes[3];
    // A reversed range (first > last) on either side never meets. Example: a covers channels 2..5
    // and b covers 5..8; 2 <= 8 and 5 <= 5, so they meet.
    return aFirst <= aLast && bFirst <= bLast && aFirst <= bLast && bFirst <= aLast;
}

// True when the waiting write `w` sets some of what `newer` sets.
bool overlaps(const DspCommand& w, const DspCommand& newer, const TargetRule& rule) {
    if (!sameItem(w, newer)) {
        return false;
    }
    switch (rule.kind) {
        case TargetKind::Whole:
            return true;
        case TargetKind::Keyed:
            // Keyed writes overlap only when their first keyBytes match; writes with different
            // keys set different values.
            return samePrefix(w, newer, rule.keyBytes);
        case TargetKind::Range:
            return rangesMeet(w, newer);
    }
    // Reached only for a kind not listed above; counting it as an overlap stops the search.
    return true;
}

}  // namespace

std::optional<TargetRule> targetRuleOf(const DspCommand& command) {
    const CommandDef* row = findCommand(command.mcmd, command.subcmd, command.optype);
    // The row's target is itself optional, so a known command whose row has no rule also gives
    // nullopt.
    return row == nullptr ? std::nullopt : row->target;
}

bool sameTarget(const DspCommand& older, const DspCommand& newer) {
    const auto rule = targetRuleOf(newer);
    // The rule is taken from newer. Differing lengths fail here, so a write carrying fewer values
    // is never taken as the same target.
    if (!rule || !sameItem(older, newer) || older.len != newer.len) {
        return false;
    }
    switch (rule->kind) {
        case TargetKind::Whole:
            return true;
        case TargetKind::Keyed:
            return samePrefix(older, newer, rule->keyBytes);
        case TargetKind::Range:
            // For ranges the whole header (scene, source, first, last) must match, so only the
            // exact same channel span counts; with equal lengths the entries then line up one to
            // one.
            return samePrefix(older, newer, kRangeHeader);
    }
    return false;
}

std::optional<std::size_t> replaceableWrite(const std::deque<DspCommand>& waiting,
                                            const DspCommand& newer) {
    const auto rule = targetRuleOf(newer);
    if (!rule) {
        return std::nullopt;
    }
    // Runs i from size - 1 down to 0, and not at all when the deque is empty.
    for (std::size_t i = waiting.size(); i-- > 0;) {
        const DspCommand& w = waiting[i];
        // A waiting write without a rule changes state that later writes depend on, so nothing may
        // be moved past it.
        if (!targetRuleOf(w)) {
            return std::nullopt;
        }
        if (sameTarget(w, newer)) {
            return i;
        }
        // Example: the waiting range write covers channels 0..3 and newer covers 2..5 of the same
        // item, scene and source. They are not the same target but do overlap, so nullopt is
        // returned and newer goes to the tail.
        if (overlaps(w, newer, *rule)) {
            return std::nullopt;
        }
    }
    return std::nullopt;
}

}  // namespace oberin
