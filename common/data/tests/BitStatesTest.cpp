/*
 * Exercises BitStates, a 32-bit set whose members are the bit indices 0 to 31. Lookup,
 * enumeration, indexed writes and text output are each checked against the raw state. Enumeration
 * is tested both through the explicit enumerator and through a range-based for loop, which must
 * agree.
 */
#include "common/data/BitStates.h"

#include <gtest/gtest.h>
#include <vector>

using Tolvex::Common::Data::BitStates;

namespace {

// Drains the explicit enumerator, moving before each read, so a test can compare the whole
// sequence with a list.
std::vector<int> Enumerate(BitStates set) {
    std::vector<int> seen;
    auto e = set.GetEnumerator();
    while (e.MoveNext()) {
        seen.push_back(e.Current());
    }
    return seen;
}

} // namespace

TEST(BitStatesTest, FirstValidFindsTheLowestSetBit) {
    EXPECT_EQ(BitStates::False().FirstValid(), -1);
    EXPECT_EQ(BitStates::True().FirstValid(), 0);
    // 10 is binary 1010, so the lowest set bit is bit 1.
    EXPECT_EQ(BitStates(10).FirstValid(), 1);
    EXPECT_EQ(BitStates(0x80000000u).FirstValid(), 31);
    for (int i = 0; i < 32; ++i) {
        EXPECT_EQ(BitStates(uint32_t{1} << i).FirstValid(), i);
        // Here bit i and everything above it are set; the higher bits must not change the answer.
        EXPECT_EQ(BitStates(0xFFFFFFFFu << i).FirstValid(), i);
    }
}

TEST(BitStatesTest, EnumeratesSetBitsFromLowestToHighest) {
    EXPECT_EQ(Enumerate(BitStates(0xA1)), (std::vector<int>{0, 5, 7}));
    EXPECT_EQ(Enumerate(BitStates(0x80000001u)), (std::vector<int>{0, 31}));
    EXPECT_EQ(Enumerate(BitStates::True()).size(), 32u);

    std::vector<int> ranged;
    for (int i : BitStates(0xA1)) {
        ranged.push_back(i);
    }
    EXPECT_EQ(ranged, (std::vector<int>{0, 5, 7}));
}

TEST(BitStatesTest, EmptySetStopsAtOnce) {
    auto e = BitStates::False().GetEnumerator();
    EXPECT_FALSE(e.MoveNext());
    // After a failed move Current is -1, the same value FirstValid gives for an empty set, and
    // moving again stays false.
    EXPECT_EQ(e.Current(), -1);
    EXPECT_FALSE(e.MoveNext());
    EXPECT_EQ(e.Current(), -1);
}

TEST(BitStatesTest, EnumeratorWorksOnACopy) {
    BitStates set(0b110);
    auto e = set.GetEnumerator();
    // Bit 1 is cleared only after the enumerator exists, so the enumerator must still yield it.
    set[1] = false;
    ASSERT_TRUE(e.MoveNext());
    EXPECT_EQ(e.Current(), 1);
}

TEST(BitStatesTest, IndexerIgnoresIndicesOutsideTheSet) {
    BitStates set = BitStates::True();
    EXPECT_FALSE(set[-1]);
    // All 32 bits are set, so false can only come from the range check.
    EXPECT_FALSE(set[32]);
    EXPECT_TRUE(set[31]);
    BitStates empty;
    empty[-1] = true;
    empty[32] = true;
    EXPECT_EQ(empty.state, 0u);
}

TEST(BitStatesTest, WritingSetsAndClearsOneBit) {
    BitStates set(0x10);
    set[3] = true;
    EXPECT_EQ(set.state, 0x18u);
    // Setting a bit that is already set must leave 0x18 alone; a toggle would give 0x10.
    set[3] = true;
    EXPECT_EQ(set.state, 0x18u);
    set[3] = false;
    EXPECT_EQ(set.state, 0x10u);
    set[31] = true;
    EXPECT_EQ(set.state, 0x80000010u);
    EXPECT_TRUE(static_cast<bool>(set[31]));
}

TEST(BitStatesTest, ToStringIsUpperCaseHexWithoutLeadingZeros) {
    EXPECT_EQ(BitStates::True().ToString(), "FFFFFFFF");
    EXPECT_EQ(BitStates::False().ToString(), "0");
    EXPECT_EQ(BitStates(0xFF00).ToString(), "FF00");
    EXPECT_EQ(BitStates(0xabc).ToString(), "ABC");
}

TEST(BitStatesTest, IsAPlainValue) {
    static_assert(sizeof(BitStates) == 4);
    static_assert(sizeof(BitStates::BitEnumerator) == 8);
    // This runs at compile time, so FirstValid has to stay usable in constant expressions.
    static_assert(BitStates(0x40).FirstValid() == 6);
}
