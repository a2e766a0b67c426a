/*
 * Checks that BitMaskBoilerplate behaves as a 32-bit integer under its operators and conversions,
 * and that the BitMaskMethods flag tests treat it as a set of bits.
 */
#include "common/data/BitMaskBoilerplate.h"
#include "common/data/BitMaskMethods.h"

#include <gtest/gtest.h>

using Tolvex::Common::Data::BitMaskBoilerplate;
using Tolvex::Common::Data::BitMaskMethods;

TEST(BitMaskBoilerplateTest, OperatorsWorkOnTheValue) {
    BitMaskBoilerplate a = 0b1100, b = 0b1010;
    EXPECT_EQ((a | b).MaskValue(), 0b1110);
    EXPECT_EQ((a & b).MaskValue(), 0b1000);
    EXPECT_EQ((a ^ b).MaskValue(), 0b0110);
    // The complement flips all 32 bits, so the result is -13 and not 0b0011.
    EXPECT_EQ((~a).MaskValue(), ~0b1100);
    EXPECT_EQ(static_cast<int32_t>(a), 0b1100);
    EXPECT_TRUE(a == BitMaskBoilerplate(12));
    EXPECT_TRUE(a != b);
    EXPECT_TRUE(a.Equals(12));
    EXPECT_EQ(a.GetHashCode(), 12);
    static_assert(sizeof(BitMaskBoilerplate) == 4);
}

TEST(BitMaskBoilerplateTest, FlagTests) {
    const BitMaskBoilerplate value = 0b0110;
    EXPECT_TRUE(BitMaskMethods::HasAnyFlag(value, BitMaskBoilerplate(0b0100)));
    EXPECT_FALSE(BitMaskMethods::HasAnyFlag(value, BitMaskBoilerplate(0b1001)));
    EXPECT_TRUE(BitMaskMethods::HasAllFlag(value, BitMaskBoilerplate(0b0110)));
    // Bit 0 is asked for but not set, and one missing bit is enough to fail.
    EXPECT_FALSE(BitMaskMethods::HasAllFlag(value, BitMaskBoilerplate(0b0111)));
    // With no flags asked for, "all" holds and "any" fails, whether the value has no bits, some
    // bits or, for -1, all bits.
    for (int32_t v : {0, 5, -1}) {
        EXPECT_TRUE(BitMaskMethods::HasAllFlag(BitMaskBoilerplate(v), BitMaskBoilerplate(0)));
        EXPECT_FALSE(BitMaskMethods::HasAnyFlag(BitMaskBoilerplate(v), BitMaskBoilerplate(0)));
    }
}
