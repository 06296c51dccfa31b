/*
 * Tests TOwningObjectList: New appends a default-built item and returns a reference that Items
 * gives back at the same address, Clear empties the list, and Items with an index outside it
 * throws EArgumentOutOfRangeException.
 */
#include "rtl/Contnrs.h"
#include "ExpectThrowMsg.h"

#include <gtest/gtest.h>

namespace {

struct Item {
    int value = 7;
};

TEST(TOwningObjectList, NewAppendsItemsThatItemsReturns) {
    rtl::TOwningObjectList<Item> list;
    Item& first = list.New();
    first.value = 1;
    list.New();
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(&list.Items(0), &first);
    EXPECT_EQ(list.Items(1).value, 7);
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
}

TEST(TOwningObjectList, ItemsOutsideTheListRaisesArgumentOutOfRange) {
    rtl::TOwningObjectList<Item> list;
    list.New();
    for (int32_t index : {-1, 1}) {
        SCOPED_TRACE(index);
        EXPECT_THROW_MSG(list.Items(index), rtl::EArgumentOutOfRangeException, u"Argument out of range");
    }
}

} // namespace
