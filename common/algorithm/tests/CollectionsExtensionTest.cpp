/*
 * Exercises the container helpers of CollectionsExtension: ordered insertion, searches, resizing,
 * removal by swapping, disposal and dictionary lookups. The insertion tests share Item, whose
 * comparisons look at the key alone, and read the result through Tags, so the place of a new item
 * among equal ones becomes visible. Disposable does similar work for disposal by writing its name
 * to a log that the test owns. Several failure cases look at the container again after the
 * exception, which fixes what a failed call leaves behind. The tests share no mutable state, so
 * their order does not matter.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <queue>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "common/algorithm/CollectionsExtension.h"
#include "common/algorithm/QueueList.h"
#include "engine/core/Exceptions.h"

using Tolvex::Common::Algorithm::CollectionsExtension;
using Tolvex::Common::Algorithm::QueueList;
using Resolve = CollectionsExtension::ResolveEqual;

namespace {

// Orders by key only; the tag tells equal items apart.
struct Item {
    int key = 0;
    std::string tag;
    // Two items with the same key and different tags compare equal. Comparing whole Items would
    // therefore miss a wrong order among equals, which is why the tests compare Tags(list)
    // instead.
    friend std::strong_ordering operator<=>(const Item& a, const Item& b) { return a.key <=> b.key; }
    friend bool operator==(const Item& a, const Item& b) { return a.key == b.key; }
};

// Copies the tags in list order, so one vector comparison checks both the positions and the number
// of items.
std::vector<std::string> Tags(const std::vector<Item>& items) {
    std::vector<std::string> tags;
    for (const auto& item : items) {
        tags.push_back(item.tag);
    }
    return tags;
}

// The three equal keys fill indexes 1 to 3, and the middle of the five items is index 2. A
// bisection for key 2 therefore hits "2b" first, with an equal neighbour on both sides.
std::vector<Item> Sample() {
    return {{1, "1"}, {2, "2a"}, {2, "2b"}, {2, "2c"}, {3, "3"}};
}

// The log is borrowed and must outlive the object. A failing item throws before it writes, so a
// name in the log means that its Dispose ran to the end.
struct Disposable {
    std::vector<std::string>* log;
    std::string name;
    bool fail = false;
    void Dispose() {
        if (fail) {
            throw std::runtime_error("dispose failed");
        }
        log->push_back(name);
    }
};

} // namespace

// AfterEqual passes the whole run of equal items and lands at 4. The other two act on the item the
// bisection hits: BeforeEqual puts "2d" in front of "2b" at index 2, and ReplaceFirstEqual
// overwrites "2b" there, so the list keeps its five items.
TEST(CollectionsExtensionTest, OrderedInsertResolvesAHitOnEqualItems) {
    struct Case {
        Resolve resolve;
        std::int32_t index;
        std::vector<std::string> tags;
    };
    const Case cases[] = {
        {Resolve::AfterEqual, 4, {"1", "2a", "2b", "2c", "2d", "3"}},
        {Resolve::BeforeEqual, 2, {"1", "2a", "2d", "2b", "2c", "3"}},
        {Resolve::ReplaceFirstEqual, 2, {"1", "2a", "2d", "2c", "3"}},
    };
    for (const auto& c : cases) {
        auto list = Sample();
        EXPECT_EQ(CollectionsExtension::OrderedInsert(list, Item{2, "2d"}, c.resolve), c.index);
        EXPECT_EQ(Tags(list), c.tags);

        // The overload with a comparer has to give the same results on a fresh list. The call
        // counter proves that the comparer was really used, since Item's own operators would
        // produce the same order.
        auto byComparer = Sample();
        int calls = 0;
        auto comparer = [&calls](const Item& x, const Item& y) {
            ++calls;
            return x.key - y.key;
        };
        EXPECT_EQ(CollectionsExtension::OrderedInsert(byComparer, Item{2, "2d"}, comparer, c.resolve), c.index);
        EXPECT_EQ(Tags(byComparer), c.tags);
        EXPECT_GT(calls, 0);
    }
}

// "2e" goes behind "2d", so repeated inserts of equal items keep their order of arrival. The list
// holds eight items when key 9 arrives, so it is appended at index 8.
TEST(CollectionsExtensionTest, OrderedInsertDefaultsToAfterEqualAndKeepsInsertionOrderAmongEquals) {
    auto list = Sample();
    EXPECT_EQ(CollectionsExtension::OrderedInsert(list, Item{2, "2d"}), 4);
    EXPECT_EQ(CollectionsExtension::OrderedInsert(list, Item{2, "2e"}), 5);
    EXPECT_EQ(CollectionsExtension::OrderedInsert(list, Item{0, "0"}), 0);
    EXPECT_EQ(CollectionsExtension::OrderedInsert(list, Item{9, "9"}), 8);
    EXPECT_EQ(Tags(list), (std::vector<std::string>{"0", "1", "2a", "2b", "2c", "2d", "2e", "3", "9"}));

    // The helper also accepts a QueueList, and an empty list takes its first item at index 0.
    QueueList<int> empty;
    EXPECT_EQ(CollectionsExtension::OrderedInsert(empty, 5), 0);
    EXPECT_EQ(empty.Count(), 1);
}

TEST(CollectionsExtensionTest, OrderedInsertHitsTheFirstEqualItemTheBisectionReaches) {
    // 2, 2, 2, 2, 2, 2, 2 with a new 2: the bisection hits index 3 at once.
    std::vector<Item> list;
    for (int i = 0; i < 7; ++i) {
        list.push_back({2, std::to_string(i)});
    }
    // BeforeEqual refers to the item that was hit, not to the start of the run: the equal items
    // "0", "1" and "2" stay ahead of the new one.
    EXPECT_EQ(CollectionsExtension::OrderedInsert(list, Item{2, "new"}, Resolve::BeforeEqual), 3);
    EXPECT_EQ(list[3].tag, "new");
}

TEST(CollectionsExtensionTest, OrderedInsertRejectsAnUnknownResolveOnlyWhenAnEqualItemIsPresent) {
    // The resolve value matters only on a hit. Inserting 2 between 1 and 3 meets no equal item, so
    // the bad value goes unnoticed; inserting 3 meets one and throws.
    const auto bad = static_cast<Resolve>(7);
    std::vector<int> list{1, 3};
    EXPECT_EQ(CollectionsExtension::OrderedInsert(list, 2, bad), 1);
    EXPECT_EQ(list, (std::vector<int>{1, 2, 3}));
    try {
        CollectionsExtension::OrderedInsert(list, 3, bad);
        FAIL() << "no error";
    } catch (const Engine::ArgumentOutOfRangeException& e) {
        const std::string message = e.what();
        // The text, the parameter name and the rejected value are searched for separately, so the
        // test does not depend on how the message joins them.
        EXPECT_NE(message.find("Unsupported ResolveEqual value for OrderedInsert"), std::string::npos) << message;
        EXPECT_NE(message.find("resolve"), std::string::npos) << message;
        EXPECT_NE(message.find('7'), std::string::npos) << message;
    }
    // The error has to come before any change to the list, so the 3 is neither doubled nor
    // replaced.
    EXPECT_EQ(list, (std::vector<int>{1, 2, 3}));
}

TEST(CollectionsExtensionTest, LinearSearchesScanFromTheirEnd) {
    const std::vector<int> list{1, 4, 2, 4};
    // The predicate receives the element first and the searched value second. With 4 at indexes 1
    // and 3, the two directions give different answers, and a miss gives -1.
    auto equals = [](int element, int value) { return element == value; };
    EXPECT_EQ(CollectionsExtension::IndexOfFirstMatchedValue(list, 4, equals), 1);
    EXPECT_EQ(CollectionsExtension::IndexOfLastMatchedValue(list, 4, equals), 3);
    EXPECT_EQ(CollectionsExtension::IndexOfFirstMatchedValue(list, 5, equals), -1);
    EXPECT_EQ(CollectionsExtension::IndexOfLastMatchedValue(std::vector<int>{}, 5, equals), -1);
}

TEST(CollectionsExtensionTest, BinarySearchesFindTheEdgeOfThePredicate) {
    const std::vector<int> list{1, 3, 5, 7};
    // Bisection needs a predicate that flips at most once along the sorted list: this one goes
    // from false to true, and atOrBefore goes from true to false.
    auto atOrAfter = [](int element, int value) { return element >= value; };
    auto atOrBefore = [](int element, int value) { return element <= value; };
    struct Case {
        int value;
        std::int32_t first;
        std::int32_t last;
    };
    // For 4, the first element at or after it is 5 at index 2 and the last at or before it is 3 at
    // index 1. Values outside the list give -1 on the side where nothing matches, and a value that
    // is present gives the same index twice.
    const Case cases[] = {{4, 2, 1}, {0, 0, -1}, {8, -1, 3}, {9, -1, 3}, {5, 2, 2}, {1, 0, 0}, {7, 3, 3}};
    for (const auto& c : cases) {
        EXPECT_EQ(CollectionsExtension::IndexOfFirstMatchedValueBinarySearch(list, c.value, atOrAfter), c.first)
            << c.value;
        EXPECT_EQ(CollectionsExtension::IndexOfLastMatchedValueBinarySearch(list, c.value, atOrBefore), c.last)
            << c.value;
    }
    EXPECT_EQ(CollectionsExtension::IndexOfFirstMatchedValueBinarySearch(std::vector<int>{}, 1, atOrAfter), -1);
    EXPECT_EQ(CollectionsExtension::IndexOfLastMatchedValueBinarySearch(std::vector<int>{}, 1, atOrBefore), -1);
}

TEST(CollectionsExtensionTest, ResizeCutsOrPadsWithDefaults) {
    std::vector<std::string> list{"a", "b", "c"};
    CollectionsExtension::Resize(list, 3);
    EXPECT_EQ(list, (std::vector<std::string>{"a", "b", "c"}));
    CollectionsExtension::Resize(list, 1);
    EXPECT_EQ(list, (std::vector<std::string>{"a"}));
    // Growing again pads with default strings; the "b" and "c" that were cut off do not come back.
    CollectionsExtension::Resize(list, 3);
    EXPECT_EQ(list, (std::vector<std::string>{"a", "", ""}));
    // A negative size is refused before the list is touched, so it still has three items.
    EXPECT_THROW(CollectionsExtension::Resize(list, -1), std::out_of_range);
    EXPECT_EQ(list.size(), 3u);
}

TEST(CollectionsExtensionTest, RemoveAndFillWithLastMovesTheLastItemIntoTheHole) {
    std::vector<int> list{1, 2, 3, 4};
    CollectionsExtension::RemoveAndFillWithLast(list, 1);
    EXPECT_EQ(list, (std::vector<int>{1, 4, 3}));
    // Index 2 is now the last slot, so nothing has to move and the list just gets shorter. The
    // same index is then one past the end and throws.
    CollectionsExtension::RemoveAndFillWithLast(list, 2);
    EXPECT_EQ(list, (std::vector<int>{1, 4}));
    EXPECT_THROW(CollectionsExtension::RemoveAndFillWithLast(list, 2), std::out_of_range);
    EXPECT_THROW(CollectionsExtension::RemoveAndFillWithLast(list, -1), std::out_of_range);
    EXPECT_EQ(list, (std::vector<int>{1, 4}));
    std::vector<int> empty;
    EXPECT_THROW(CollectionsExtension::RemoveAndFillWithLast(empty, 0), std::out_of_range);

    std::vector<int> numbers{1, 2, 3, 4, 5};
    CollectionsExtension::RemoveAllAndFillWithLast(numbers, [](int v) { return v % 2 == 0; });
    // The order is not kept: 5 ends up in the slot of the removed 2, ahead of 3.
    EXPECT_EQ(numbers, (std::vector<int>{1, 5, 3}));
    // Every item matches here, so a matching item that was moved into a hole and then passed over
    // would be left behind.
    std::vector<int> allGone{2, 4, 6};
    CollectionsExtension::RemoveAllAndFillWithLast(allGone, [](int v) { return v % 2 == 0; });
    EXPECT_TRUE(allGone.empty());
}

TEST(CollectionsExtensionTest, PeekNullableReadsTheFrontOrTheDefault) {
    std::queue<std::string> queue;
    // Calling front() on an empty std::queue is undefined, so the helper has to test for emptiness
    // first and return a default value.
    EXPECT_EQ(CollectionsExtension::PeekNullable(queue), "");
    queue.push("a");
    queue.push("b");
    EXPECT_EQ(CollectionsExtension::PeekNullable(queue), "a");
    EXPECT_EQ(queue.size(), 2u);
}

TEST(CollectionsExtensionTest, DisposeAllValuesAndClearStopsAtTheFirstFailure) {
    std::vector<std::string> log;
    // std::map iterates in key order, which makes the order of the log predictable.
    std::map<int, Disposable> values{{1, {&log, "one"}}, {2, {&log, "two"}}};
    CollectionsExtension::DisposeAllValuesAndClear(values);
    EXPECT_EQ(log, (std::vector<std::string>{"one", "two"}));
    EXPECT_TRUE(values.empty());

    log.clear();
    // "two" throws before it logs and "three" is not reached. The clearing step is skipped as
    // well, so all three entries stay, including "one", which has already been disposed.
    std::map<int, Disposable> failing{{1, {&log, "one"}}, {2, {&log, "two", true}}, {3, {&log, "three"}}};
    EXPECT_THROW(CollectionsExtension::DisposeAllValuesAndClear(failing), std::runtime_error);
    EXPECT_EQ(log, (std::vector<std::string>{"one"}));
    EXPECT_EQ(failing.size(), 3u);

    log.clear();
    std::map<int, std::unique_ptr<Disposable>> pointers;
    pointers[1] = std::make_unique<Disposable>(Disposable{&log, "one"});
    // A null pointer value raises NullReferenceException instead of being skipped, and the entries
    // stay in the map.
    pointers[2] = nullptr;
    EXPECT_THROW(CollectionsExtension::DisposeAllValuesAndClear(pointers), Engine::NullReferenceException);
    EXPECT_EQ(log, (std::vector<std::string>{"one"}));
    EXPECT_EQ(pointers.size(), 2u);
}

TEST(CollectionsExtensionTest, DictionaryLookupsAddOnlyWhatIsMissing) {
    std::unordered_map<std::string, int> dict{{"a", 1}};
    int created = 0;
    EXPECT_EQ(CollectionsExtension::GetOrCreate(dict, "a", [&] { return ++created; }), 1);
    // Had the lookup of "a" run its factory, created would already be 1 and this call would return
    // 12 instead of 11.
    EXPECT_EQ(CollectionsExtension::GetOrCreate(dict, "b", [&] { return 10 + ++created; }), 11);
    EXPECT_EQ(CollectionsExtension::GetOrCreate(dict, "ccc",
                                                [](const std::string& key) { return static_cast<int>(key.size()); }),
              3);
    // A factory that throws must not leave a default entry under its key.
    EXPECT_THROW(CollectionsExtension::GetOrCreate(dict, "d", []() -> int { throw std::runtime_error("no"); }),
                 std::runtime_error);
    EXPECT_FALSE(dict.contains("d"));

    EXPECT_EQ(CollectionsExtension::GetOrAdd(dict, "a", 99), 1);
    EXPECT_EQ(dict.at("a"), 1);
    EXPECT_EQ(CollectionsExtension::GetOrAdd(dict, "e", 5), 5);
    // The four entries are "a", "b", "ccc" and "e"; neither the failed "d" nor the repeated "a"
    // added one.
    EXPECT_EQ(dict.size(), 4u);

    EXPECT_EQ(CollectionsExtension::GetNullable(dict, "e"), std::optional<int>(5));
    EXPECT_EQ(CollectionsExtension::GetNullable(dict, "zz"), std::nullopt);
}

TEST(CollectionsExtensionTest, GetOrNewAndGetOrNullWorkOnPointerValues) {
    struct Base {
        virtual ~Base() = default;
        virtual int Kind() const { return 0; }
    };
    struct Derived : Base {
        int Kind() const override { return 1; }
    };
    std::map<int, std::shared_ptr<Base>> dict;
    EXPECT_EQ(CollectionsExtension::GetOrNull(dict, 1), nullptr);
    // The result is a reference to the stored pointer. References into a std::map survive later
    // insertions, so made can still be compared below.
    auto& made = CollectionsExtension::GetOrNew<Derived>(dict, 1);
    EXPECT_EQ(made->Kind(), 1);
    // The type argument counts only when the entry is missing: asking for Base returns the Derived
    // object already stored.
    EXPECT_EQ(CollectionsExtension::GetOrNew<Base>(dict, 1).get(), made.get());
    EXPECT_EQ(CollectionsExtension::GetOrNull(dict, 1).get(), made.get());

    std::map<int, std::unique_ptr<Base>> owned;
    EXPECT_EQ(CollectionsExtension::GetOrNew<Derived>(owned, 3)->Kind(), 1);

    std::map<int, std::vector<int>> lists;
    // The push reaches the stored vector because GetOrNew returns a reference; on a copy the 4
    // would be lost.
    CollectionsExtension::GetOrNew<std::vector<int>>(lists, 2).push_back(4);
    EXPECT_EQ(lists.at(2), (std::vector<int>{4}));
}
