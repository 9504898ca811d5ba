// Which waiting write a newer write replaces: the same target is replaced, and nothing passes a
// write that touches what it sets.
#include "device/command_target.h"

#include <gtest/gtest.h>

#include <deque>
#include <initializer_list>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "device/command_table.h"

namespace oberin {
namespace {

// Builds a write of the given group and item from literal payload bytes, taking the command make
// returns as it is; every helper below goes through this one or through make itself.
DspCommand write(std::uint8_t mcmd, std::uint8_t item, std::initializer_list<std::uint8_t> p) {
    const std::vector<std::uint8_t> bytes(p);
    return *DspCommand::make(mcmd, item, kOpWrite, bytes);
}
DspCommand dsp(std::uint8_t item, std::initializer_list<std::uint8_t> p) {
    return write(kGroupDsp, item, p);
}
// EQ_Ctrl of scene 0, source 0: channel, band, 1000 Hz, Q 5.8, gain byte.
DspCommand eq(std::uint8_t channel, std::uint8_t band, std::uint8_t gain, std::uint8_t scene = 0) {
    // Only channel, band, gain and scene vary, so two of these share a target when scene, channel
    // and band match; the gain is the value a newer write may overwrite, as eq(2, 5, 11) takes the
    // place of eq(2, 5, 10).
    return dsp(dsp_item::kEq, {scene, 0, channel, band, 0x03, 0xE8, 5, 8, gain, 0});
}
DspCommand filter(std::uint8_t channel, std::uint8_t which, std::uint8_t freqLow) {
    // The fourth byte selects which filter of the channel is set, so filter(2, 2, 90) replaces
    // filter(2, 2, 80) but not filter(2, 1, 80); freqLow only changes the value.
    return dsp(dsp_item::kFilter, {0, 0, channel, which, 1, 0, freqLow, 2});
}
DspCommand trim(std::uint8_t first, std::uint8_t last, std::initializer_list<std::uint8_t> v) {
    // The channel range first..last is followed by one value per channel, so trim(0, 5, ...)
    // carries six values and covers channel 2, while trim(0, 1, ...) does not.
    std::vector<std::uint8_t> bytes{0, 0, first, last};
    bytes.insert(bytes.end(), v);
    return *DspCommand::make(kGroupDsp, dsp_item::kTrim, kOpWrite, bytes);
}
DspCommand volume(std::uint8_t v) {
    // A single byte with no channel, standing for a value of the whole item.
    return dsp(dsp_item::kVolume, {v});
}
DspCommand noiseRead() {
    // A read request for input noise, used to show that reads are neither replaced nor passed.
    const std::vector<std::uint8_t> bytes{0, 0};
    return *DspCommand::make(kGroupDsp, dsp_item::kInputNoise, kOpReadRequest, bytes);
}

// replaces is the index, counted from the front of waiting, of the write the newer one takes the
// place of, or nullopt when it must queue behind everything; in the latest-of-several case eq(2,
// 5, 13) gives 2, the last matching entry, not 0.
struct Case {
    const char* what;
    std::vector<DspCommand> waiting;
    DspCommand newer;
    std::optional<std::size_t> replaces;
};

TEST(CommandTarget, ReplacesOnlyTheSameTargetAndNeverPassesWhatTouchesIt) {
    const std::vector<Case> cases = {
        {"the same EQ band", {eq(2, 5, 10)}, eq(2, 5, 11), 0},
        {"another band", {eq(2, 5, 10)}, eq(2, 6, 11), std::nullopt},
        {"another channel", {eq(2, 5, 10)}, eq(3, 5, 11), std::nullopt},
        {"another scene", {eq(2, 5, 10, 0)}, eq(2, 5, 11, 1), std::nullopt},
        {"past other targets", {eq(2, 5, 10), eq(3, 5, 10), filter(2, 2, 80)}, eq(2, 5, 11), 0},
        {"the latest of several",
         {eq(2, 5, 10), dsp(dsp_item::kMute, {1}), eq(2, 5, 12)},
         eq(2, 5, 13),
         2},
        {"the same filter", {filter(2, 2, 80), filter(2, 1, 80)}, filter(2, 2, 90), 0},
        {"the other filter", {filter(2, 1, 80)}, filter(2, 2, 90), std::nullopt},
        {"a whole-item value", {volume(10), eq(0, 0, 1)}, volume(12), 0},
        {"the same channel range", {trim(2, 2, {5}), trim(4, 4, {1})}, trim(2, 2, {6}), 0},
        {"a range over the same channel stops",
         {trim(2, 2, {5}), trim(0, 5, {1, 1, 1, 1, 1, 1})},
         trim(2, 2, {6}),
         std::nullopt},
        {"a range beside it does not", {trim(2, 2, {5}), trim(0, 1, {1, 1})}, trim(2, 2, {6}), 0},
        {"an EQ reset stops",
         {eq(2, 5, 10), dsp(dsp_item::kEqReset, {0, 0, 1, 2})},
         eq(2, 5, 11),
         std::nullopt},
        {"a link stops",
         {eq(2, 5, 10), dsp(dsp_item::kLink, {0, 1, 1, 2, 3})},
         eq(2, 5, 11),
         std::nullopt},
        {"a source switch stops",
         {eq(2, 5, 10), dsp(dsp_item::kSourceSwitch, {0x56})},
         eq(2, 5, 11),
         std::nullopt},
        {"a queued read stops", {eq(2, 5, 10), noiseRead()}, eq(2, 5, 11), std::nullopt},
        {"a read is never replaced", {noiseRead()}, noiseRead(), std::nullopt},
        {"an EQ reset is never replaced",
         {dsp(dsp_item::kEqReset, {0, 0, 1, 2})},
         dsp(dsp_item::kEqReset, {0, 0, 1, 2}),
         std::nullopt},
        {"another length is another layout",
         {dsp(dsp_item::kRemap, {0, 0, 1, 2, 3})},
         dsp(dsp_item::kRemap, {0, 0, 1, 2}),
         std::nullopt},
        {"a KTV effect",
         {write(kGroupKtv, ktv_item::kEchoLevel, {3})},
         write(kGroupKtv, ktv_item::kEchoLevel, {4}),
         0},
        {"another KTV effect",
         {write(kGroupKtv, ktv_item::kEchoLevel, {3})},
         write(kGroupKtv, ktv_item::kHowling, {4}),
         std::nullopt},
        {"an empty queue", {}, eq(2, 5, 11), std::nullopt},
    };
    for (const Case& c : cases) {
        // The list is copied into a deque because replaceableWrite reads the queue in that form.
        const std::deque<DspCommand> waiting(c.waiting.begin(), c.waiting.end());
        EXPECT_EQ(replaceableWrite(waiting, c.newer), c.replaces) << c.what;
    }
}

// Each row that names a target rule must be a write, and no group and item pair may carry two such
// rules.
TEST(CommandTarget, EveryRuleIsAWriteItemOnce) {
    std::set<std::pair<int, int>> items;
    for (const CommandDef& c : kCommandTable) {
        if (c.target) {
            EXPECT_EQ(c.optype, kOpWrite) << c.name;
            EXPECT_TRUE(items.insert({c.group, c.item}).second) << c.name;
        }
    }
    // targetRuleOf gives no rule for the noise read request and a rule for an EQ write, in line
    // with the read cases above never being replaced.
    EXPECT_FALSE(targetRuleOf(noiseRead()));
    EXPECT_TRUE(targetRuleOf(eq(0, 0, 0)));
}

}  // namespace
}  // namespace oberin
