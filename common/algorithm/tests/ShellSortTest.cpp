/*
 * Pins down both the result of the Shell sort and the exact comparisons it makes. A recording
 * comparer logs the pairs, which reveals the gap sequence (7, 3, 1 for eight items) and the order
 * of the insertion steps. Random lists are checked against std::sort, and a fixed array shows that
 * other indexable containers work too.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <utility>
#include <vector>

#include "common/algorithm/QueueList.h"
#include "common/algorithm/ShellSort.h"

using Tolvex::Common::Algorithm::QueueList;
using Tolvex::Common::Algorithm::ShellSort;

namespace {

// A comparer that records every pair it is asked about.
struct Recording {
    // A pointer, so that copies of the comparer still write to the test's own list.
    std::vector<std::pair<int, int>>* calls;
    int operator()(int x, int y) const {
        calls->emplace_back(x, y);
        // Negative means x sorts before y, positive after it: 5 and 2 give 3, so they change
        // places.
        return x - y;
    }
};

} // namespace

TEST(ShellSortTest, FiveItemsSortWithGapsThreeAndOne) {
    std::vector<int> list{5, 4, 3, 2, 1};
    std::vector<std::pair<int, int>> calls;
    ShellSort::Hibbard(list, Recording{&calls});
    EXPECT_EQ(list, (std::vector<int>{1, 2, 3, 4, 5}));
    // Gap 3: (5,2) (4,1); gap 1 over 2 1 3 5 4: (2,1) (2,3) (3,5) (5,4) (3,4).
    const std::vector<std::pair<int, int>> expected{{5, 2}, {4, 1}, {2, 1}, {2, 3}, {3, 5}, {5, 4}, {3, 4}};
    EXPECT_EQ(calls, expected);
}

TEST(ShellSortTest, EightItemsStartWithGapSeven) {
    std::vector<int> list{8, 7, 6, 5, 4, 3, 2, 1};
    std::vector<std::pair<int, int>> calls;
    ShellSort::Hibbard(list, Recording{&calls});
    ASSERT_FALSE(calls.empty());
    // Gap 7 compares index 0 with index 7, which is 8 against 1, and swaps them.
    EXPECT_EQ(calls[0], std::make_pair(8, 1));
    EXPECT_EQ(calls[1], std::make_pair(1, 5)); // the gap-3 pass begins at index 3 of 1 7 6 5 4 3 2 8
    EXPECT_EQ(list, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST(ShellSortTest, NoneOrOneItemCallsNoComparison) {
    std::vector<std::pair<int, int>> calls;
    std::vector<int> none;
    std::vector<int> one{4};
    ShellSort::Hibbard(none, Recording{&calls});
    ShellSort::Hibbard(one, Recording{&calls});
    EXPECT_TRUE(calls.empty());
    std::vector<int> two{2, 1};
    ShellSort::Hibbard(two, Recording{&calls});
    // Two items leave just gap 1 and a single pair to compare.
    EXPECT_EQ(calls.size(), 1u);
    EXPECT_EQ(two, (std::vector<int>{1, 2}));
}

TEST(ShellSortTest, SortsRandomListsOfAnyIndexableKind) {
    std::mt19937 random(99);
    // The range holds 41 distinct values, so lists longer than that are bound to contain
    // duplicates, and shorter ones often do.
    std::uniform_int_distribution<int> value(-20, 20);
    for (std::size_t n = 0; n < 70; ++n) {
        QueueList<int> list;
        for (std::size_t i = 0; i < n; ++i) {
            list.push_back(value(random));
        }
        // Copied before sorting, so the reference result comes from the same unsorted input.
        std::vector<int> expected(list.begin(), list.end());
        std::sort(expected.begin(), expected.end());
        ShellSort::Hibbard(list);
        EXPECT_EQ(static_cast<const std::vector<int>&>(list), expected);
    }
    // 0.5 and 0.25 differ by less than one, so a default comparison that cut the difference to an
    // int would see them as equal.
    std::array<double, 4> fixed{0.5, -1.0, 3.0, 0.25};
    ShellSort::Hibbard(fixed);
    EXPECT_EQ(fixed, (std::array<double, 4>{-1.0, 0.25, 0.5, 3.0}));
}
