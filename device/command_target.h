#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>

#include "device/dsp_command.h"
#include "device/protocol.h"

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

struct TargetRule {
    std::uint8_t mcmd;
    std::uint8_t subcmd;
    TargetKind kind;
    std::uint8_t keyBytes;  // Keyed only
};

// The writes that may be replaced. Every other command, reads included, is never replaced and
// nothing is moved past it: the scene, link, channel type, source, EQ reset, input EQ and
// calibration commands change or select state that other writes depend on.
inline constexpr std::array<TargetRule, 29> kTargetRules = {{
    {kGroupDsp, dsp_item::kVolume, TargetKind::Whole, 0},
    {kGroupDsp, dsp_item::kSubwooferVolume, TargetKind::Whole, 0},
    {kGroupDsp, dsp_item::kMute, TargetKind::Whole, 0},
    {kGroupDsp, dsp_item::kFilter, TargetKind::Keyed, 4},  // scene, source, channel, filter
    {kGroupDsp, dsp_item::kEq, TargetKind::Keyed, 4},      // scene, source, channel, band
    {kGroupDsp, dsp_item::kDelay, TargetKind::Range, 0},
    {kGroupDsp, dsp_item::kTrim, TargetKind::Range, 0},
    {kGroupDsp, dsp_item::kMuteChannel, TargetKind::Range, 0},
    {kGroupDsp, dsp_item::kPhase, TargetKind::Range, 0},
    {kGroupDsp, dsp_item::kMix, TargetKind::Range, 0},
    {kGroupDsp, dsp_item::kRemap, TargetKind::Keyed, 3},      // scene, source, output channel
    {kGroupDsp, dsp_item::kLock, TargetKind::Keyed, 1},       // scene
    {kGroupDsp, dsp_item::kAllBypass, TargetKind::Keyed, 2},  // scene, source
    {kGroupDsp, dsp_item::kEqBypass, TargetKind::Range, 0},
    {kGroupDsp, dsp_item::kInputTrim, TargetKind::Range, 0},
    {kGroupDsp, dsp_item::kInputMute, TargetKind::Range, 0},
    {kGroupDsp, dsp_item::kInputPhase, TargetKind::Range, 0},
    {kGroupDsp, dsp_item::kInputThreshold, TargetKind::Whole, 0},
    {kGroupSystem, system_item::kPowerOffDelay, TargetKind::Whole, 0},
    {kGroupKtv, ktv_item::kMicVolume, TargetKind::Whole, 0},
    {kGroupKtv, ktv_item::kMusicVolume, TargetKind::Whole, 0},
    {kGroupKtv, ktv_item::kHowling, TargetKind::Whole, 0},
    {kGroupKtv, ktv_item::kEchoLevel, TargetKind::Whole, 0},
    {kGroupKtv, ktv_item::kEchoDelay, TargetKind::Whole, 0},
    {kGroupKtv, ktv_item::kReverbLevel, TargetKind::Whole, 0},
    {kGroupKtv, ktv_item::kReverbTime, TargetKind::Whole, 0},
    {kGroupKtv, ktv_item::kVoiceChanger, TargetKind::Whole, 0},
    {kGroupKtv, ktv_item::kBassGain, TargetKind::Whole, 0},
    {kGroupKtv, ktv_item::kTrebleGain, TargetKind::Whole, 0},
}};

// The rule of a write; nullopt for a read, an acknowledgement, or a write that is never
// replaced.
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
