/*
 * Checks that the LRU queue holds a value once and hands values out oldest first. Enqueuing a
 * value that is already present moves it to the newest end, so the expected order follows the
 * latest enqueue of a value and not its first. The cases also cover reading an empty queue and
 * using a queue again after it is drained or cleared.
 */
#include <gtest/gtest.h>

#include <string>

#include "common/algorithm/QueueLRU.h"
#include "engine/core/Exceptions.h"

using Tolvex::Common::Algorithm::QueueLRU;

TEST(QueueLRUTest, RefreshedValueMovesToTheNewestEnd) {
    QueueLRU<std::string> queue;
    queue.Enqueue("a");
    queue.Enqueue("b");
    queue.Enqueue("c");
    EXPECT_EQ(queue.Count(), 3);
    // "a" is present, so the count stays 3 and the order changes from a b c to b c a. That is why
    // "b" comes out first below.
    queue.Enqueue("a");
    EXPECT_EQ(queue.Count(), 3);
    queue.Enqueue("a"); // already the newest: nothing changes
    EXPECT_EQ(queue.Count(), 3);
    EXPECT_EQ(queue.Peek(), "b");
    EXPECT_EQ(queue.Dequeue(), "b");
    EXPECT_EQ(queue.Count(), 2);
    EXPECT_EQ(queue.Dequeue(), "c");
    EXPECT_TRUE(queue.Contains("a"));
    EXPECT_FALSE(queue.Contains("c"));
    EXPECT_EQ(queue.Dequeue(), "a");
    EXPECT_EQ(queue.Count(), 0);
}

TEST(QueueLRUTest, RefreshInTheMiddleKeepsTheChainIntact) {
    QueueLRU<int> queue(4);
    for (int v : {1, 2, 3, 4}) {
        queue.Enqueue(v);
    }
    // The order goes from 1 2 3 4 to 1 3 4 2, then 3 4 2 1, then 4 2 1 3. The first refresh takes
    // a value from the middle, the next two take the oldest one.
    queue.Enqueue(2);
    queue.Enqueue(1);
    queue.Enqueue(3);
    for (int expected : {4, 2, 1, 3}) {
        EXPECT_EQ(queue.Dequeue(), expected);
    }
}

TEST(QueueLRUTest, EmptyQueueFailsWithItsMessage) {
    QueueLRU<int> queue;
    // The first round meets a queue that never held a value, the second one that was filled and
    // drained, and both must fail alike.
    for (int round = 0; round < 2; ++round) {
        try {
            queue.Dequeue();
            FAIL() << "Dequeue did not fail";
        } catch (const Engine::InvalidOperationException& e) {
            EXPECT_STREQ(e.what(), "The LRU queue is empty when dequeued.");
        }
        try {
            queue.Peek();
            FAIL() << "Peek did not fail";
        } catch (const Engine::InvalidOperationException& e) {
            EXPECT_STREQ(e.what(), "The LRU queue is empty when dequeued.");
        }
        EXPECT_EQ(queue.Count(), 0);
        queue.Enqueue(1);
        queue.Dequeue();
    }
}

TEST(QueueLRUTest, ClearForgetsEveryValueAndTheQueueIsReusable) {
    QueueLRU<std::string> queue;
    queue.Enqueue("a");
    queue.Enqueue("b");
    queue.Clear();
    EXPECT_EQ(queue.Count(), 0);
    EXPECT_FALSE(queue.Contains("a"));
    EXPECT_THROW(queue.Peek(), Engine::InvalidOperationException);
    // "a" was present before Clear. It must now count as new and take its place after "c".
    queue.Enqueue("c");
    queue.Enqueue("a");
    queue.Enqueue("d");
    EXPECT_EQ(queue.Count(), 3);
    EXPECT_EQ(queue.Dequeue(), "c");
    EXPECT_EQ(queue.Dequeue(), "a");
    EXPECT_EQ(queue.Dequeue(), "d");
}
