/*
 * Tests PointerList, a list with a movable index that may leave the valid range. The plain
 * operations throw on a bad position, while the Try and OrDefault forms return a fallback and
 * leave the index alone.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "common/algorithm/PointerList.h"

using Tolvex::Common::Algorithm::PointerList;

TEST(PointerListTest, NewEmptyListHasNoValidPointer) {
    PointerList<int> list;
    EXPECT_EQ(list.IndexPointer(), 0);
    EXPECT_FALSE(list.IsPointerValid());
    // The forward count is size - 1 - index, so an empty list gives 0 - 1 - 0 = -1.
    EXPECT_EQ(list.RemainCountForward(), -1);
    EXPECT_EQ(list.RemainCountBackward(), 0);
    list.SetPointerToLast();
    EXPECT_EQ(list.IndexPointer(), -1);
    EXPECT_EQ(list.GetOrDefault(9), 9);
    EXPECT_THROW(list.Get(), std::out_of_range);
}

TEST(PointerListTest, StepsAndPeeksAroundThePointer) {
    PointerList<std::string> list{"a", "b", "c"};
    // In HasLast and the moves, "last" means the previous item; in SetPointerToLast it means the
    // end of the list.
    EXPECT_FALSE(list.HasLast());
    EXPECT_TRUE(list.HasNext());
    EXPECT_EQ(list.TryMoveLast(), std::nullopt);
    EXPECT_EQ(list.IndexPointer(), 0);
    EXPECT_EQ(list.MoveNext(), "b");
    EXPECT_EQ(list.PeekNext(), "c");
    EXPECT_EQ(list.PeekLast(), "a");
    EXPECT_EQ(list.RemainCountForward(), 1);
    EXPECT_EQ(list.RemainCountBackward(), 1);
    EXPECT_EQ(list.TryMoveNext(), "c");
    EXPECT_FALSE(list.IsNextValid());
    EXPECT_FALSE(list.TrySkipToNext());
    EXPECT_EQ(list.TryPeekNext(), std::nullopt);
    EXPECT_EQ(list.MoveNextOrDefault("z"), "z");
    EXPECT_EQ(list.PeekNextOrDefault("z"), "z");
    EXPECT_EQ(list.IndexPointer(), 2);
    EXPECT_EQ(list.TryPeekLast(), "b");
    EXPECT_EQ(list.MoveLastOrDefault("z"), "b");
    EXPECT_TRUE(list.TrySkipToLast());
    EXPECT_EQ(list.TryGet(), "a");
    EXPECT_FALSE(list.TrySkipToLast());
    EXPECT_EQ(list.PeekLastOrDefault("z"), "z");
    // The argument is added to the end index: 2 - 1 = 1.
    list.SetPointerToLast(-1);
    EXPECT_EQ(list.IndexPointer(), 1);
    list.SetPointerToFirst(2);
    EXPECT_EQ(list.Get(), "c");
}

TEST(PointerListTest, PlainMovesShiftThePointerBeforeAFailedRead) {
    PointerList<int> list{1, 2};
    list.SetPointerToLast();
    EXPECT_THROW(list.MoveNext(), std::out_of_range);
    // The index moves before the read fails and is not set back.
    EXPECT_EQ(list.IndexPointer(), 2);
    EXPECT_FALSE(list.IsPointerValid());
    EXPECT_EQ(list.TryGet(), std::nullopt);
    EXPECT_THROW(list.PeekNext(), std::out_of_range);
    list.SetPointerToFirst();
    EXPECT_THROW(list.MoveLast(), std::out_of_range);
    EXPECT_EQ(list.IndexPointer(), -1);
    // Skipping reads nothing, so two steps lead from -1 back to index 1 without an exception.
    list.SkipToNext();
    list.SkipToNext();
    EXPECT_EQ(list.Get(), 2);
}
