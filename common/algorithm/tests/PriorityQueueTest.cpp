#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <stdexcept>
#include <vector>

#include "common/algorithm/PriorityQueue.h"

using Tolvex::Common::Algorithm::PriorityQueue;

namespace {

// Orders by key only, so that equal items can be told apart by their tag.
struct Tagged {
    int key = 0;
    char tag = '\0';
    friend std::strong_ordering operator<=>(const Tagged& a, const Tagged& b) { return a.key <=> b.key; }
    friend bool operator==(const Tagged& a, const Tagged& b) { return a.key == b.key; }
};

std::vector<char> PopTags(PriorityQueue<Tagged>& queue) {
    std::vector<char> tags;
    while (queue.HasNext()) {
        tags.push_back(queue.Pop().tag);
    }
    return tags;
}

} // namespace

TEST(PriorityQueueTest, NewQueueIsEmptyAndCapacityIsOneBelowTheArray) {
    PriorityQueue<int> queue;
    EXPECT_EQ(queue.Count(), 0);
    EXPECT_FALSE(queue.HasNext());
    queue.SetCapacity(10);
    EXPECT_EQ(queue.Capacity(), 10);
    PriorityQueue<int> sized(4);
    EXPECT_EQ(sized.Capacity(), 4);
    sized.Push(1);
    sized.Push(2);
    EXPECT_THROW(sized.SetCapacity(1), std::out_of_range);
    sized.SetCapacity(2);
    EXPECT_EQ(sized.Capacity(), 2);
    EXPECT_EQ(sized.Pop(), 1);
    EXPECT_EQ(sized.Pop(), 2);
}

TEST(PriorityQueueTest, PopsInAscendingOrder) {
    PriorityQueue<int> queue;
    for (int v : {5, 3, 8, 1}) {
        queue.Push(v);
    }
    EXPECT_EQ(queue.Count(), 4);
    std::vector<int> popped;
    while (queue.HasNext()) {
        popped.push_back(queue.Pop());
    }
    EXPECT_EQ(popped, (std::vector<int>{1, 3, 5, 8}));

    PriorityQueue<int> built(std::vector<int>{3, 1, 2});
    EXPECT_EQ(built.Peek(), 1);
    EXPECT_EQ(built.Count(), 3);
}

TEST(PriorityQueueTest, MatchesASortOverRandomInput) {
    std::mt19937 random(1234);
    std::uniform_int_distribution<int> value(0, 50);
    for (int round = 0; round < 50; ++round) {
        std::vector<int> input(static_cast<std::size_t>(round * 7 % 60));
        for (int& v : input) {
            v = value(random);
        }
        PriorityQueue<int> pushed;
        for (int v : input) {
            pushed.Push(v);
        }
        PriorityQueue<int> built(input);
        std::vector<int> expected = input;
        std::sort(expected.begin(), expected.end());
        std::vector<int> fromPushed;
        std::vector<int> fromBuilt;
        // Interleave Discard and Peek with Pop on the built queue.
        while (pushed.HasNext()) {
            fromPushed.push_back(pushed.Pop());
            fromBuilt.push_back(built.Peek());
            built.Discard();
        }
        EXPECT_EQ(fromPushed, expected);
        EXPECT_EQ(fromBuilt, expected);
        EXPECT_FALSE(built.HasNext());
    }
}

TEST(PriorityQueueTest, EmptyQueueFailsWithOutOfRangeAndStaysUsable) {
    PriorityQueue<int> queue;
    queue.Push(7);
    EXPECT_EQ(queue.Pop(), 7);
    EXPECT_EQ(queue.Count(), 0);
    EXPECT_THROW(queue.Pop(), std::out_of_range);
    EXPECT_THROW(queue.Peek(), std::out_of_range);
    EXPECT_THROW(queue.Discard(), std::out_of_range);
    EXPECT_EQ(queue.Count(), 0);
    queue.Push(2);
    EXPECT_EQ(queue.Peek(), 2);
    queue.Clear();
    EXPECT_FALSE(queue.HasNext());
    queue.Push(4);
    EXPECT_EQ(queue.Pop(), 4);
}

TEST(PriorityQueueTest, PushedItemEqualToItsParentStaysBelowIt) {
    PriorityQueue<Tagged> queue;
    queue.Push({1, 'a'});
    queue.Push({1, 'b'});
    queue.Push({1, 'c'});
    EXPECT_EQ(queue.Peek().tag, 'a');
    // Popping a: c moves to the root and sinks; between equal items nothing moves, so c stays on top.
    EXPECT_EQ(PopTags(queue), (std::vector<char>{'a', 'c', 'b'}));
}

TEST(PriorityQueueTest, SinkTakesTheLeftChildBetweenEqualChildren) {
    // Heap slots: 1:(0,r) 2:(2,L) 3:(2,R) 4:(5,x). Popping moves x to the root; it sinks to the left child's place.
    PriorityQueue<Tagged> queue;
    queue.Push({0, 'r'});
    queue.Push({2, 'L'});
    queue.Push({2, 'R'});
    queue.Push({5, 'x'});
    EXPECT_EQ(queue.Pop().tag, 'r');
    EXPECT_EQ(queue.Pop().tag, 'L');
    // After L left: slot 1 held R, slot 2 x; order is R then x.
    EXPECT_EQ(queue.Pop().tag, 'R');
    EXPECT_EQ(queue.Pop().tag, 'x');
}

TEST(PriorityQueueTest, ItemEqualToTheSmallerChildStaysAbove) {
    // Slots: 1:(1,a) 2:(3,b) 3:(4,c) 4:(3,d). Pop: d moves to the root and sinks against b (equal), so it stays.
    PriorityQueue<Tagged> queue;
    queue.Push({1, 'a'});
    queue.Push({3, 'b'});
    queue.Push({4, 'c'});
    queue.Push({3, 'd'});
    EXPECT_EQ(queue.Pop().tag, 'a');
    EXPECT_EQ(queue.Peek().tag, 'd');
    EXPECT_EQ(PopTags(queue), (std::vector<char>{'d', 'b', 'c'}));
}

TEST(PriorityQueueTest, OrdersByAGivenComparer) {
    auto descending = [](int x, int y) { return y - x; };
    PriorityQueue<int, decltype(descending)> queue(0, descending);
    for (int v : {2, 9, 4}) {
        queue.Push(v);
    }
    EXPECT_EQ(queue.Pop(), 9);
    EXPECT_EQ(queue.Pop(), 4);
    EXPECT_EQ(queue.Pop(), 2);
}
