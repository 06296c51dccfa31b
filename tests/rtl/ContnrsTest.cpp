#include "rtl/Contnrs.h"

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
        try {
            list.Items(index);
            ADD_FAILURE() << "no exception for " << index;
        } catch (const rtl::EArgumentOutOfRangeException& e) {
            EXPECT_EQ(e.Message(), u"Argument out of range");
        }
    }
}

} // namespace
