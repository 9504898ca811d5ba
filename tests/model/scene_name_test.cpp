/*
 * Tests reading a SceneName byte slot as UTF-16 text and building one from typed text. Units are
 * stored low byte first, so the bytes 0x4E 0x4F read as U+4F4E. Reading stops at the first unit
 * that is 0x0000 or 0xFFFF, and a unit whose low byte alone is zero does not stop it. Building
 * keeps at most eight units and drops a surrogate pair that would not fit whole.
 */
#include <gtest/gtest.h>

#include <initializer_list>

#include "model/scene_name.h"

namespace oberin {
namespace {

// Sets the leading bytes in order, and every byte after them stays zero.
SceneName bytes(std::initializer_list<int> b) {
    SceneName n{};
    std::size_t i = 0;
    for (int v : b) {
        n[i++] = static_cast<std::uint8_t>(v);
    }
    return n;
}

// Filling every byte with 0xFF gives the erased slot case.
SceneName filled(std::uint8_t b) {
    SceneName n{};
    n.fill(b);
    return n;
}

TEST(SceneName, ReadsTheUnitsUpToTheFirstZeroOrErasedUnit) {
    const struct {
        const char* what;
        SceneName slot;
        std::u16string text;
    } cases[] = {
        {"zeroed", SceneName{}, u""},
        {"erased", filled(0xFF), u""},
        {"erased first unit only", bytes({0xFF, 0xFF, 'A', 0}), u""},
        {"zero low byte is not the end", bytes({0x00, 0x4F, 'B', 0}), u"\u4F00B"},
        {"short", bytes({'B', 0, 'a', 0, 's', 0, 's', 0}), u"Bass"},
        {"erased rest", bytes({'A', 0, 'B', 0, 0xFF, 0xFF, 0xFF, 0xFF, 'C', 0}), u"AB"},
        {"all eight units", bytes({'1', 0, '2', 0, '3', 0, '4', 0, '5', 0, '6', 0, '7', 0, '8', 0}),
         u"12345678"},
        {"wide characters", bytes({0x4E, 0x4F, 0xF3, 0x97}), u"\u4F4E\u97F3"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(sceneNameText(c.slot), c.text) << c.what;
        EXPECT_EQ(sceneNameEmpty(c.slot), c.text.empty()) << c.what;
    }
}

// Each case is what was typed, the slot expected from it, and the text read back from that slot.
TEST(SceneName, KeepsTheFirstEightUnitsWithoutSplittingACharacter) {
    const SceneName eight = bytes({'1', 0, '2', 0, '3', 0, '4', 0, '5', 0, '6', 0, '7', 0, '8', 0});
    const struct {
        std::u16string typed;
        SceneName slot;
        std::u16string kept;
    } cases[] = {
        {u"", SceneName{}, u""},
        {u"Bass", bytes({'B', 0, 'a', 0, 's', 0, 's', 0}), u"Bass"},
        {u"\u4F4E\u97F3", bytes({0x4E, 0x4F, 0xF3, 0x97}), u"\u4F4E\u97F3"},
        {u"12345678", eight, u"12345678"},
        {u"123456789", eight, u"12345678"},
        // U+1F600 is the pair D83D DE00: it fits as units 7 and 8, not as 8 and 9.
        {u"123456\U0001F600",
         bytes({'1', 0, '2', 0, '3', 0, '4', 0, '5', 0, '6', 0, 0x3D, 0xD8, 0x00, 0xDE}),
         u"123456\U0001F600"},
        {u"1234567\U0001F600", bytes({'1', 0, '2', 0, '3', 0, '4', 0, '5', 0, '6', 0, '7', 0}),
         u"1234567"},
    };
    for (const auto& c : cases) {
        const SceneName made = makeSceneName(c.typed);
        EXPECT_EQ(made, c.slot) << c.typed.size();
        EXPECT_EQ(sceneNameText(made), c.kept) << c.typed.size();
    }
}

}  // namespace
}  // namespace oberin
