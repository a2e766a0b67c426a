/*
 * Pins down how DictionaryList numbers its slots and how it answers for absent keys. Each test
 * builds its own list, so their order does not matter.
 */
#include <gtest/gtest.h>

#include <string>

#include "data/records/DictionaryList.h"
#include "engine/core/Exceptions.h"

using ORVANE::Data::CustomTypes::DictionaryList;

TEST(DictionaryListTest, DeleteThenAddTakesANewSlot) {
    DictionaryList<std::string, std::string> list(16);
    EXPECT_TRUE(list.TryAdd("a", "1"));
    EXPECT_TRUE(list.TryAdd("b", "2"));
    EXPECT_TRUE(list.TryDelete("a"));
    EXPECT_FALSE(list.TryDelete("a"));
    // Deleting keeps the slot counted, which is why "b" stays at index 1 and the added "a" lands
    // at index 2.
    EXPECT_EQ(list.Count(), 2);
    EXPECT_TRUE(list.TryAdd("a", "3"));
    EXPECT_EQ(list.Count(), 3);
    EXPECT_EQ(list.IndexOf("a"), 2);
    EXPECT_EQ(list.IndexOf("b"), 1);
    // The deleted slot is still there, holding an empty string.
    EXPECT_EQ(list.Values()[0], "");
    EXPECT_EQ(list["a"], "3");
}

TEST(DictionaryListTest, FirstAddWinsAndLookupsOfAbsentKeys) {
    DictionaryList<std::string, std::string> list(16);
    EXPECT_TRUE(list.TryAdd("key", "first"));
    EXPECT_FALSE(list.TryAdd("key", "second"));
    EXPECT_EQ(list["key"], "first");
    std::string value = "stale";
    EXPECT_TRUE(list.TryGetValue("key", value));
    EXPECT_EQ(value, "first");
    EXPECT_FALSE(list.TryGetValue("none", value));
    // A failed lookup overwrites the out value with the default, so "stale" does not survive.
    EXPECT_EQ(value, "");
    EXPECT_EQ(list.Find("none"), nullptr);
    try {
        (void)list["none"];
        // Without this line the test would pass even if nothing were thrown.
        FAIL() << "an absent key is read";
    } catch (const Engine::IndexOutOfRangeException& e) {
        EXPECT_STREQ(e.what(), "Key none is out of DictionaryList's range.");
    }
}

TEST(DictionaryListTest, WritesToAbsentKeysAreIgnored) {
    DictionaryList<int, int> list(4);
    list.TryAdd(1, 10);
    list.Set(1, 11);
    // Set changes existing entries only; the count below shows that 7 was not inserted.
    list.Set(7, 70);
    EXPECT_EQ(list[1], 11);
    EXPECT_EQ(list.Count(), 1);
    EXPECT_EQ(list.IndexOf(7), -1);
    EXPECT_THROW((void)list[7], Engine::IndexOutOfRangeException);
    try {
        (void)list[7];
    } catch (const Engine::IndexOutOfRangeException& e) {
        // EXPECT_THROW checks only the type, so the read is repeated to compare the message.
        EXPECT_STREQ(e.what(), "Key 7 is out of DictionaryList's range.");
    }
}

TEST(DictionaryListTest, ClearForgetsEverything) {
    DictionaryList<std::string, int> list(2);
    list.TryAdd("x", 1);
    list.TryAdd("y", 2);
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    int value = 5;
    EXPECT_FALSE(list.TryGetValue("x", value));
    EXPECT_EQ(value, 0);
    EXPECT_TRUE(list.TryAdd("x", 9));
    // Unlike a deletion, Clear gives the slots back: numbering starts at 0 again.
    EXPECT_EQ(list.IndexOf("x"), 0);
}
