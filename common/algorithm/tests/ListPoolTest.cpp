/*
 * Checks that ListPool creates lists with the requested capacity and clears a reused one on Get,
 * not on Recycle.
 */
#include <gtest/gtest.h>

#include <vector>

#include "common/algorithm/ListPool.h"

using Tolvex::Common::Algorithm::ListPool;

TEST(ListPoolTest, HandsOutEmptyListsWithTheirInitialCapacity) {
    ListPool<int> pool(4, 16);
    auto list = pool.Get();
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->empty());
    EXPECT_EQ(list->capacity(), 16u);
    list->assign({1, 2, 3});
    // Moving the list away empties it, so the address is saved first.
    std::vector<int>* raw = list.get();
    pool.Recycle(std::move(list));
    EXPECT_EQ(raw->size(), 3u); // kept as given back until it is taken again
    auto again = pool.Get();
    EXPECT_EQ(again.get(), raw);
    EXPECT_TRUE(again->empty());
}
