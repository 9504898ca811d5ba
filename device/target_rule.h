#pragma once

#include <cstdint>

namespace oberin {

// What a queued write sets on the unit, so that a newer write to the same target can replace a
// write that still waits in the queue (the latest value wins, and a slider dragged over a slow
// link never builds a backlog).
enum class TargetKind : std::uint8_t {
    Whole,  // the item alone names what it sets: the main volume, a KTV effect
    Keyed,  // the first keyBytes payload bytes name it: scene, source, channel, band or filter
    Range,  // scene, source, first and last channel, one entry per channel: two ranges of one
            // item meet when their channels overlap
};

// The rule of a write whose row carries one; the rows without are never replaced and nothing
// is moved past them.
struct TargetRule {
    TargetKind kind;
    std::uint8_t keyBytes;  // Keyed only
};

namespace target {
inline constexpr TargetRule kWhole{TargetKind::Whole, 0};
inline constexpr TargetRule kRange{TargetKind::Range, 0};
constexpr TargetRule keyed(std::uint8_t keyBytes) {
    return {TargetKind::Keyed, keyBytes};
}
}  // namespace target

}  // namespace oberin
