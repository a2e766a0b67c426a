/*
 * Checks the general helpers: sorting, iteration, exception guards, swapping keys with values, key
 * lookup and delayed calls. Sorting gets the most attention because the order it leaves equal
 * elements in is part of its contract, although the sort is not stable. Records with a key and a
 * tag are therefore sorted both by a plain reference partition and by FastSort, and the results
 * must match element for element. The delayed call runs on a hand-driven clock, so no test waits
 * in real time.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Object.h"
#include "engine/time/Clock.h"
#include "engine/time/Time.h"
#include "engine/tween/TweenEngine.h"
#include "services/utils/Utility.h"

using ORVANE::Utils::Utility;

namespace {

// A record ordered by its key only; the tag tells equal records apart, so the order of equals is observable.
struct Record {
    int key = 0;
    int tag = 0;
    int CompareTo(const Record& other) const { return key < other.key ? -1 : (key > other.key ? 1 : 0); }
    // Compares the tag as well as the key, unlike CompareTo; otherwise two results that differ
    // only in the order of equal keys would pass as the same.
    bool operator==(const Record&) const = default;
};

// The partition exactly as the game's sort is defined, recursing into the left side and looping on the right.
// `notBefore(x, pivot)` keeps the downward scan going, `notAfter(x, pivot)` the upward one.
template <class T, class NotBefore, class NotAfter>
void ReferenceSort(std::vector<T>& a, int left, int right, NotBefore notBefore, NotAfter notAfter) {
    // For {3, 1, 2} the pivot is 3: the downward scan stops at 2 and the swap gives {2, 1, 3}. The
    // upward scan then runs to the end, which leaves 3 in its final place. The left part {2, 1} is
    // sorted by the recursive call.
    while (left < right) {
        int i = left, j = right;
        // Must be a copy, since the swaps below move the element out of its slot.
        const T pivot = a[i];
        while (i < j) {
            while (j > i && notBefore(a[j], pivot)) {
                --j;
            }
            // If the scan above ended with j == i, this swaps an element with itself and changes
            // nothing.
            std::swap(a[i], a[j]);
            while (i < j && notAfter(a[i], pivot)) {
                ++i;
            }
            std::swap(a[j], a[i]);
        }
        // The pivot now sits at i and is left out of both parts, so each round shrinks the range
        // even when one side is empty.
        ReferenceSort(a, left, i - 1, notBefore, notAfter);
        left = i + 1;
    }
}

std::vector<Record> Tagged(const std::vector<int>& keys) {
    std::vector<Record> out;
    for (size_t i = 0; i < keys.size(); ++i) {
        // The tag is the position in the input, so {2, 1, 2} becomes the records (2,0), (1,1),
        // (2,2).
        out.push_back({keys[i], static_cast<int>(i)});
    }
    return out;
}

void ExpectSameAsReference(const std::vector<int>& keys) {
    // Converted before subtracting: an empty input gives -1 and the reference loop does not run,
    // where an unsigned size would wrap around.
    const int last = static_cast<int>(keys.size()) - 1;
    auto expected = Tagged(keys);
    // Without a function, equal elements pass both scans, so neither scan stops at one.
    ReferenceSort(
        expected, 0, last, [](const Record& x, const Record& p) { return x.CompareTo(p) >= 0; },
        [](const Record& x, const Record& p) { return x.CompareTo(p) <= 0; });
    auto actual = Tagged(keys);
    Utility::FastSort(actual);
    EXPECT_EQ(actual, expected);

    // With a function, equal elements stop the upward scan: a partition of its own.
    auto geq = [](const Record& x, const Record& y) { return x.key >= y.key; };
    auto expectedByFunc = Tagged(keys);
    // Here the upward scan goes on only while geq is false, so an element equal to the pivot ends
    // it. That can leave equal keys in another order than the first form does.
    ReferenceSort(expectedByFunc, 0, last, geq, [&](const Record& x, const Record& p) { return !geq(x, p); });
    auto byFunc = Tagged(keys);
    Utility::FastSort(byFunc, geq);
    EXPECT_EQ(byFunc, expectedByFunc);
}

} // namespace

TEST(UtilityTest, FastSortSortsAscendingAndByFunction) {
    std::vector<int> a{3, 1, 2};
    // The sort works in place and returns the container it was given, not a copy.
    EXPECT_EQ(&Utility::FastSort(a), &a);
    EXPECT_EQ(a, (std::vector<int>{1, 2, 3}));
    a = {3, 1, 2};
    // The function tells whether x may stand after y, so >= sorts ascending and <= descending.
    Utility::FastSort(a, [](int x, int y) { return x >= y; });
    EXPECT_EQ(a, (std::vector<int>{1, 2, 3}));
    a = {3, 1, 2};
    Utility::FastSort(a, [](int x, int y) { return x <= y; });
    EXPECT_EQ(a, (std::vector<int>{3, 2, 1}));

    std::vector<int> empty;
    EXPECT_TRUE(Utility::FastSort(empty).empty());
    std::deque<std::string> words{"pear", "apple", "fig"};
    Utility::FastSort(words);
    EXPECT_EQ(words, (std::deque<std::string>{"apple", "fig", "pear"}));
    // A plain array is accepted too. NaN compares false with every number under the built-in
    // operators, so its place needs a rule of its own.
    float raw[] = {2.5f, NAN, -1.0f, 0.0f};
    Utility::FastSort(raw);
    EXPECT_TRUE(std::isnan(raw[0])); // NaN orders before every number
    EXPECT_EQ(raw[1], -1.0f);
    EXPECT_EQ(raw[3], 2.5f);
}

TEST(UtilityTest, FastSortKeepsTheDefinedOrderOfEqualKeys) {
    // Rows full of repeated keys, some ordered and some alternating, where a different partition
    // would show up in the tags.
    const std::vector<std::vector<int>> table = {
        {1, 1, 1, 1},       {2, 1, 2, 1, 2, 1}, {0, 0, 1, 0, 0},    {5, 4, 3, 2, 1, 5, 4, 3, 2, 1},
        {1, 2, 3, 3, 2, 1}, {3, 3, 1, 1, 2, 2}, {1, 2, 2, 2, 3, 0}, {9, 1, 9, 1, 9},
    };
    for (const auto& keys : table) {
        ExpectSameAsReference(keys);
    }

    // The fixed seed makes a failing round come up again on the next run.
    std::mt19937 rng(12345);
    for (int round = 0; round < 400; ++round) {
        // Keys run from 0 to at most 7 while sizes reach 60, so most larger inputs hold many equal
        // keys. Size 0 is possible and covers the empty case.
        std::uniform_int_distribution<int> size(0, 60), key(0, round % 7 + 1);
        std::vector<int> keys(static_cast<size_t>(size(rng)));
        for (int& k : keys) {
            k = key(rng);
        }
        // Every fifth round has its first half already in order, to mix sorted runs with random
        // ones.
        if (round % 5 == 0) {
            std::sort(keys.begin(), keys.begin() + static_cast<long>(keys.size() / 2));
        }
        ExpectSameAsReference(keys);
    }
}

TEST(UtilityTest, FastSortOnLongOrderedInputStaysShallow) {
    std::vector<Record> sorted;
    for (int i = 0; i < 100000; ++i) {
        // The keys run 0, 0, 0, 1, 1, 1 and so on with rising tags. In ordered input the partition
        // moves nothing, so the result must equal the input, tags included.
        sorted.push_back({i / 3, i});
    }
    auto copy = sorted;
    Utility::FastSort(copy);
    EXPECT_EQ(copy, sorted);

    // Descending input is the slow case of this quicksort, but its depth stays bounded.
    std::vector<int> descending(5000);
    for (int i = 0; i < 5000; ++i) {
        descending[static_cast<size_t>(i)] = 5000 - i;
    }
    Utility::FastSort(descending);
    EXPECT_TRUE(std::is_sorted(descending.begin(), descending.end()));
}

TEST(UtilityTest, FastSortRangeWorkers) {
    std::vector<int> a{5, 4, 3, 2, 1};
    // Both bounds are inclusive: positions 1 to 3 hold 4, 3, 2 and are sorted, while the 5 and the
    // 1 outside stay put.
    Utility::FastSort(a, 1, 3);
    EXPECT_EQ(a, (std::vector<int>{5, 2, 3, 4, 1}));
    Utility::FastSort(a, 0, 4, [](int x, int y) { return x >= y; });
    EXPECT_EQ(a, (std::vector<int>{1, 2, 3, 4, 5}));
    // With five elements the last valid right bound is 4, so 5 is refused.
    EXPECT_THROW(Utility::FastSort(a, 0, 5), Engine::ArgumentOutOfRangeException);
    Utility::FastSort(a, 3, 3); // a one-element range is a no-op
}

TEST(UtilityTest, ForEachPassesElementsAndIndices) {
    const std::vector<std::string> items{"a", "b", "c"};
    std::string seen;
    Utility::ForEach(items, [&](const std::string& s) { seen += s; });
    Utility::ForEach(items, [&](const std::string& s, int i) { seen += s + std::to_string(i); });
    // The first call adds the elements alone, abc, and the second adds each with its index counted
    // from 0, a0b1c2.
    EXPECT_EQ(seen, "abca0b1c2");
    std::function<void(const std::string&)> none;
    Utility::ForEach(items, none); // an empty action does nothing
}

TEST(UtilityTest, TryActionAndTryAndCatchNeverLetExceptionsOut) {
    Engine::LogCapture log;
    int seen = 0;
    Utility::TryAction([&](int v) { seen = v; }, 4);
    EXPECT_EQ(seen, 4);
    // The exception ends up in the log as a plain message, with its text on the line after the
    // prefix.
    Utility::TryAction([](int) { throw std::runtime_error("boom"); }, 1);
    EXPECT_EQ(log.Messages(Engine::LogType::Log), (std::vector<std::string>{"Failed To Action!\nboom"}));
    Utility::TryAction(std::function<void(int)>{}, 1);

    log.Clear();
    // An empty action counts as success, since nothing was thrown.
    EXPECT_TRUE(Utility::TryAndCatch({}));
    EXPECT_TRUE(Utility::TryAndCatch([] {}));
    EXPECT_FALSE(Utility::TryAndCatch([] { throw std::runtime_error("x"); }));
    EXPECT_TRUE(log.Entries().empty()); // no handler: false without logging
    std::string caught;
    EXPECT_FALSE(Utility::TryAndCatch([] { throw std::runtime_error("first"); },
                                      [&](const std::exception& e) { caught = e.what(); }));
    EXPECT_EQ(caught, "first");
    // Two cases in one: something that is not a std::exception still reaches the handler, and an
    // exception from the handler itself is logged instead of escaping.
    EXPECT_FALSE(
        Utility::TryAndCatch([] { throw 42; }, [](const std::exception&) { throw std::runtime_error("second"); }));
    EXPECT_EQ(log.Messages(Engine::LogType::Log), (std::vector<std::string>{"Failed To Catch Error!\nsecond"}));
}

TEST(UtilityTest, InverseSwapsKeysAndValues) {
    const std::map<std::string, int> dict{{"a", 1}, {"b", 2}};
    std::map<int, std::string> inverted;
    EXPECT_TRUE(Utility::Inverse(dict, inverted));
    EXPECT_EQ(inverted, (std::map<int, std::string>{{1, "a"}, {2, "b"}}));
    std::vector<std::pair<int, std::string>> pairs;
    EXPECT_TRUE(Utility::Inverse(dict, pairs));
    EXPECT_EQ(pairs, (std::vector<std::pair<int, std::string>>{{1, "a"}, {2, "b"}}));
    const std::vector<std::pair<std::string, int>> list{{"x", 9}, {"y", 8}};
    EXPECT_TRUE(Utility::Inverse(list, inverted));
    // A map orders the result by its new keys, so 8 comes before 9, while the vector below keeps
    // the order of the source.
    EXPECT_EQ(inverted, (std::map<int, std::string>{{8, "y"}, {9, "x"}}));
    EXPECT_TRUE(Utility::Inverse(list, pairs));
    EXPECT_EQ(pairs, (std::vector<std::pair<int, std::string>>{{9, "x"}, {8, "y"}}));

    // The false result means there was nothing to swap. The output still held two entries from
    // above, and it must be emptied all the same.
    EXPECT_FALSE(Utility::Inverse(std::map<std::string, int>{}, inverted));
    EXPECT_TRUE(inverted.empty());
    EXPECT_FALSE(Utility::Inverse(std::vector<std::pair<std::string, int>>{}, pairs));
    EXPECT_TRUE(pairs.empty());
    const std::map<std::string, int> repeated{{"a", 1}, {"b", 1}};
    // Both entries would get the key 1, and a map cannot hold both, so this throws instead of
    // dropping one.
    EXPECT_THROW(Utility::Inverse(repeated, inverted), Engine::ArgumentException);
}

TEST(UtilityTest, GetKeyFindsTheEntryOfAnObject) {
    auto o1 = std::make_shared<Engine::Object>();
    auto o2 = std::make_shared<Engine::Object>();
    auto other = std::make_shared<Engine::Object>();
    const std::map<std::string, Engine::Ref<Engine::Object>> dict{{"k1", o1}, {"k2", o2}};
    EXPECT_EQ(Utility::GetKey(dict, Engine::Ref<Engine::Object>(o2)), "k2");
    // An object that is not in the map gives the first key, so the result alone does not prove a
    // match.
    EXPECT_EQ(Utility::GetKey(dict, Engine::Ref<Engine::Object>(other)), "k1");
    EXPECT_EQ(Utility::GetKey(std::map<std::string, Engine::Ref<Engine::Object>>{}, Engine::Ref<Engine::Object>(o1)),
              "");
    // A destroyed object equals null.
    Engine::DestroyImmediate(o2.get());
    EXPECT_EQ(Utility::GetKey(dict, Engine::Ref<Engine::Object>()), "k2");
}

TEST(UtilityTest, FastSortOfRecordPointersComparesTheRecords) {
    std::vector<std::shared_ptr<Record>> records{std::make_shared<Record>(Record{3, 0}),
                                                 std::make_shared<Record>(Record{1, 1}),
                                                 std::make_shared<Record>(Record{2, 2})};
    // The elements are pointers, but the order comes from CompareTo on the records they point to,
    // not from their addresses.
    Utility::FastSort(records);
    EXPECT_EQ(records[0]->key, 1);
    EXPECT_EQ(records[2]->key, 3);

    // Empty slots at the end, as in an under-filled chart array, are compared and fail.
    records.push_back(nullptr);
    EXPECT_THROW(Utility::FastSort(records), Engine::NullReferenceException);
    // An empty first slot is only ever the pivot, and every record sorts after it.
    std::vector<std::shared_ptr<Record>> leading{nullptr, std::make_shared<Record>(Record{3, 0}),
                                                 std::make_shared<Record>(Record{1, 1})};
    // The empty pivot already stands first, so only the two records behind it remain to be
    // compared with each other.
    Utility::FastSort(leading);
    EXPECT_EQ(leading[0], nullptr);
    EXPECT_EQ(leading[1]->key, 1);
    EXPECT_EQ(leading[2]->key, 3);
}

TEST(UtilityTest, WaitToDoRunsOnceAfterTheWaitOnTheTweenClock) {
    auto clock = std::make_shared<Engine::ManualClock>();
    // Replaces real time, so the wait moves on only when frames advances the clock.
    Engine::Time::SetClock(clock);
    auto frames = [&](int count) {
        for (int i = 0; i < count; ++i) {
            // The order matters: the clock moves first, the frame then picks up the new time, and
            // the tweens update from that frame.
            clock->Advance(0.1);
            Engine::Time::AdvanceFrame();
            Engine::TweenEngine::Update();
        }
    };
    int calls = 0;
    Utility::WaitToDo(0.5f, [&] { ++calls; });
    Utility::WaitToDo(0.1f, {}); // an empty action is allowed
    // Four frames make 0.4 s, short of the 0.5 s wait. Two more make 0.6 s, which is past it with
    // room for rounding.
    frames(4);
    EXPECT_EQ(calls, 0);
    frames(2);
    EXPECT_EQ(calls, 1);
    // A further second passes without a second call, so the wait does not repeat.
    frames(10);
    EXPECT_EQ(calls, 1);
}
