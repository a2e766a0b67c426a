/*
 * Exercises a list that is read through a movable cursor: reading advances the cursor but removes
 * nothing, so Count stays the same until the list is cleared. The cases cover replay after
 * Restart, reads beyond the end, cursor positions outside the list and the copy from another
 * sequence. Setting the cursor performs no range check; a bad position shows up when an element is
 * read.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/algorithm/QueueList.h"
#include "common/algorithm/QueueListExtensions.h"

using Tolvex::Common::Algorithm::QueueList;
using Tolvex::Common::Algorithm::QueueListExtensions;

TEST(QueueListTest, ReadsFrontToBackAndReplaysAfterRestart) {
    QueueList<std::string> queue;
    queue.push_back("a");
    queue.push_back("b");
    queue.push_back("c");
    // The second pass repeats the same checks to show that Restart brings back the full sequence.
    for (int pass = 0; pass < 2; ++pass) {
        EXPECT_EQ(queue.RemainCount(), 3);
        EXPECT_EQ(queue.Peek(), "a");
        EXPECT_EQ(queue.Next(), "a");
        EXPECT_EQ(queue.Next(), "b");
        EXPECT_EQ(queue.Next(), "c");
        EXPECT_FALSE(queue.HasNext());
        EXPECT_EQ(queue.RemainCount(), 0);
        // With the list exhausted, the defaulted reads return the fallback and leave the cursor at
        // 3, as the IndexNext check shows.
        EXPECT_EQ(queue.GetNextOrDefault("x"), "x");
        EXPECT_EQ(queue.PeekOrDefault("y"), "y");
        EXPECT_EQ(queue.IndexNext(), 3);
        EXPECT_EQ(queue.Count(), 3);
        queue.Restart();
    }
    // GetNextOrDefault advances past "a", so the peek that follows sees "b".
    EXPECT_EQ(queue.GetNextOrDefault(), "a");
    EXPECT_EQ(queue.PeekOrDefault(), "b");
}

TEST(QueueListTest, ExhaustedReadsFailWithOutOfRange) {
    QueueList<int> queue{1};
    queue.Skip();
    EXPECT_THROW(queue.Peek(), std::out_of_range);
    EXPECT_EQ(queue.IndexNext(), 1);
    EXPECT_THROW(queue.Next(), std::out_of_range);
    EXPECT_EQ(queue.IndexNext(), 2); // the cursor moved before the read failed
    // One element minus a cursor of 2 gives -1; the remaining count is not clamped at zero.
    EXPECT_EQ(queue.RemainCount(), -1);
    // HasNext is true for a cursor below the count, even a negative one, so it does not promise
    // that Peek will succeed.
    queue.SetIndexNext(-1);
    EXPECT_TRUE(queue.HasNext());
    EXPECT_THROW(queue.Peek(), std::out_of_range);
}

TEST(QueueListTest, CursorArithmeticWrapsInsteadOfOverflowing) {
    QueueList<int> queue{1, 2};
    queue.SetIndexNext(std::numeric_limits<std::int32_t>::max());
    queue.Skip();
    EXPECT_EQ(queue.IndexNext(), std::numeric_limits<std::int32_t>::min());
    queue.SetIndexNext(std::numeric_limits<std::int32_t>::min());
    // 2 minus the smallest 32-bit value is 2147483650, which wraps to -2147483646, the minimum
    // plus 2.
    EXPECT_EQ(queue.RemainCount(), std::numeric_limits<std::int32_t>::min() + 2);
}

TEST(QueueListTest, ClearAndRestartEmptiesTheList) {
    // The number in parentheses reserves capacity, whereas the braces used in other cases list
    // elements.
    QueueList<int> queue(8);
    EXPECT_GE(queue.capacity(), 8u);
    queue.push_back(4);
    // Moves the cursor to 1, so that the later check for 0 proves a restart and not just an
    // emptied list.
    queue.Next();
    queue.ClearAndRestart();
    EXPECT_EQ(queue.Count(), 0);
    EXPECT_EQ(queue.IndexNext(), 0);
    EXPECT_FALSE(queue.HasNext());
}

TEST(QueueListTest, ToQueueListCopiesASequenceInOrder) {
    const std::vector<int> source{3, 1, 2};
    auto queue = QueueListExtensions::ToQueueList(source);
    static_assert(std::is_same_v<decltype(queue), QueueList<int>>);
    EXPECT_EQ(static_cast<const std::vector<int>&>(queue), source);
    EXPECT_EQ(queue.Next(), 3);
}
