/*
 * Checks the order and contents of the item catalog and the layouts of two range reports. Each
 * group and item pair must appear once, sorted by group and then by item. findItem must return
 * nothing for the unused DSP items and for group 5. The EQ and filter entries are checked for
 * their names, commands, header lengths and entry sizes.
 */
#include "device/item_catalog.h"

#include <gtest/gtest.h>

#include <set>

#include "device/protocol.h"

namespace oberin {
namespace {

TEST(ItemCatalog, EveryItemOnceInOrderAndUnusedItemsAbsent) {
    std::set<std::pair<int, int>> seen;
    int previous = -1;
    for (const ItemInfo& i : itemCatalog()) {
        // Items fit in a byte, so group*256+item sorts by group first and then by item. Requiring
        // strictly rising keys also rules out duplicates.
        const int key = i.group * 256 + i.item;
        EXPECT_GT(key, previous) << i.name;
        previous = key;
        EXPECT_TRUE(seen.insert({i.group, i.item}).second) << i.name;
    }
    for (int unused : {31, 37, 40, 41, 47}) {
        EXPECT_FALSE(findItem(kGroupDsp, static_cast<std::uint8_t>(unused))) << unused;
    }
    EXPECT_FALSE(findItem(5, 1));
}

TEST(ItemCatalog, LayoutsOfTheRangeReports) {
    const auto eq = findItem(kGroupDsp, dsp_item::kEq);
    ASSERT_TRUE(eq);
    EXPECT_EQ(eq->name, "DSP_EQ_CH");
    EXPECT_EQ(eq->writeCommand, "EQ_Ctrl");
    EXPECT_EQ(eq->readCommand, "Get_EQ");
    // The header plus eight entries must come to exactly 53 bytes.
    EXPECT_EQ(headerLength(eq->reportHeader) + eq->reportEntryBytes * 8, 53);  // 8 bands fit

    const auto filter = findItem(kGroupDsp, dsp_item::kFilter);
    ASSERT_TRUE(filter);
    EXPECT_EQ(headerLength(filter->reportHeader), 4);
    EXPECT_EQ(filter->reportEntryBytes, 8);

    const auto handshake = findItem(kGroupSystem, system_item::kHandshake);
    ASSERT_TRUE(handshake);
    EXPECT_EQ(handshake->writeCommand, "Hand_Connect");
}

}  // namespace
}  // namespace oberin
