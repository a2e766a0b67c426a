/*
 * Fixes the behaviour of the numeric conversion table: which pairs of types have a caster, and
 * what ConvertSimple does at the edges of the target range. The static assertions check the pairs
 * while compiling, so a changed table breaks the build before a test can run. The tests then cover
 * integers, which keep their value or throw OverflowException, fractions, which are rounded before
 * the range check, and the pairs with Decimal, bool and floating types.
 */
#include "common/algorithm/ConversionMatrix.h"
#include "common/algorithm/BoxlessConvert.h"

#include "common/utils/OverflowException.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using namespace Tolvex::Common::Algorithm;
using Tolvex::Common::Data::Decimal;
using Tolvex::Common::Utils::OverflowException;

// The thirteen types used in these tests form 13 * 13 = 169 pairs; without the eight char16_t
// pairs ruled out below, 161 remain.
static_assert(BoxlessConvert::MatrixEntryCount() == 161);
// char16_t converts to and from integers but has no entry in either direction with bool, float,
// double or Decimal.
static_assert(!HasMatrixEntry<char16_t, double>() && !HasMatrixEntry<double, char16_t>());
static_assert(!HasMatrixEntry<bool, char16_t>() && !HasMatrixEntry<char16_t, bool>());
static_assert(!HasMatrixEntry<char16_t, float>() && !HasMatrixEntry<char16_t, Decimal>());
static_assert(!HasMatrixEntry<float, char16_t>() && !HasMatrixEntry<Decimal, char16_t>());
static_assert(HasMatrixEntry<char16_t, uint16_t>() && HasMatrixEntry<uint16_t, char16_t>());
static_assert(HasMatrixEntry<Decimal, Decimal>() && HasMatrixEntry<bool, Decimal>());

namespace {
const double kNaN = std::numeric_limits<double>::quiet_NaN();
}

TEST(ConversionMatrixTest, EntriesAndSharedCasters) {
    EXPECT_EQ(BoxlessConvert::MatrixEntryCount(), 161);
    // A pair without an entry yields a null caster instead of a compile error, so a caller has to
    // test the pointer before using it. The same holds for a type outside the table, such as
    // std::string.
    EXPECT_EQ((BoxlessConvert::MatrixCaster<char16_t, double>()), nullptr);
    EXPECT_NE((BoxlessConvert::MatrixCaster<char16_t, uint16_t>()), nullptr);
    EXPECT_EQ((BoxlessConvert::MatrixCaster<int, Decimal>()), (BoxlessConvert::MatrixCaster<int, Decimal>()));
    EXPECT_EQ((BoxlessConvert::MatrixCaster<std::string, int>()), nullptr);
}

TEST(ConversionMatrixTest, IntegersKeepTheirValueOrOverflow) {
    EXPECT_EQ(ConvertSimple<uint8_t>(255), 255);
    EXPECT_THROW(ConvertSimple<uint8_t>(256), OverflowException);
    EXPECT_THROW(ConvertSimple<uint8_t>(-1), OverflowException);
    EXPECT_EQ(ConvertSimple<char16_t>(65535), u'\xFFFF');
    EXPECT_THROW(ConvertSimple<char16_t>(65536), OverflowException);
    EXPECT_THROW(ConvertSimple<char16_t>(-1), OverflowException);
    EXPECT_EQ(ConvertSimple<int8_t>(u'\x7F'), 127);
    // A character counts as its code unit: 0x80 is 128, one above the int8_t maximum, just as
    // 0x8000 is one above that of int16_t.
    EXPECT_THROW(ConvertSimple<int8_t>(u'\x80'), OverflowException);
    EXPECT_THROW(ConvertSimple<int16_t>(u'\x8000'), OverflowException);
    // A plain cast would wrap -1 to the largest uint64_t, so the check has to look at the sign
    // before the types are mixed.
    EXPECT_THROW(ConvertSimple<uint64_t>(int64_t{-1}), OverflowException);
    EXPECT_THROW(ConvertSimple<int64_t>(uint64_t{9223372036854775808ull}), OverflowException);
    try {
        ConvertSimple<int32_t>(uint32_t{4000000000u});
        FAIL();
    } catch (const OverflowException& e) {
        EXPECT_STREQ(e.what(), "Value was either too large or too small for an Int32.");
    }
}

TEST(ConversionMatrixTest, FloatingPointRoundsToEvenThenChecks) {
    struct Case {
        double value;
        int32_t expected;
    };
    // Ties go to the even neighbour, and the range check sees the rounded value. So 2147483647.4
    // still fits, and -2147483648.5 rounds to the minimum, while 2147483647.5 below rounds up to
    // 2147483648 and throws.
    const Case toInt32[] = {
        {2.5, 2}, {3.5, 4}, {-2.5, -2}, {-3.5, -4}, {2147483647.4, 2147483647}, {-2147483648.5, -2147483647 - 1},
        {0.5, 0}, {1.5, 2}, {-0.4, 0}};
    for (const auto& c : toInt32) {
        EXPECT_EQ(ConvertSimple<int32_t>(c.value), c.expected) << c.value;
    }
    for (double v : {2147483647.5, -2147483648.6, kNaN, HUGE_VAL}) {
        EXPECT_THROW(ConvertSimple<int32_t>(v), OverflowException) << v;
    }
    EXPECT_EQ(ConvertSimple<uint8_t>(254.5), 254);
    EXPECT_THROW(ConvertSimple<uint8_t>(255.5), OverflowException);
    // -0.5 rounds to zero and is accepted by an unsigned target; -0.6 rounds to -1 and throws.
    EXPECT_EQ(ConvertSimple<uint32_t>(-0.5), 0u);
    EXPECT_THROW(ConvertSimple<uint32_t>(-0.6), OverflowException);
    EXPECT_THROW(ConvertSimple<uint32_t>(4294967295.5), OverflowException);
    EXPECT_EQ(ConvertSimple<int32_t>(2.5f), 2);
    EXPECT_EQ(ConvertSimple<int64_t>(-9.5), -10);
    EXPECT_EQ(ConvertSimple<uint64_t>(1.8e19), 18000000000000000000ull);
    EXPECT_THROW(ConvertSimple<uint64_t>(1.9e19), OverflowException);
    // This is 2^63. The int64_t maximum has no exact double, so a comparison against it converted
    // to double would let this value through.
    EXPECT_THROW(ConvertSimple<int64_t>(9223372036854775808.0), OverflowException);
}

TEST(ConversionMatrixTest, DecimalBooleanAndFloatingPairs) {
    // The arguments 25 and scale 1 make 2.5, which rounds to the even 2. In the same way 255.5
    // becomes 256 and overflows uint8_t.
    EXPECT_EQ(ConvertSimple<int32_t>(Decimal(25, 0, 0, false, 1)), 2);
    EXPECT_EQ(ConvertSimple<int32_t>(Decimal(35, 0, 0, false, 1)), 4);
    EXPECT_EQ(ConvertSimple<int32_t>(Decimal(35, 0, 0, true, 1)), -4);
    EXPECT_THROW(ConvertSimple<uint8_t>(Decimal(2555, 0, 0, false, 1)), OverflowException);
    EXPECT_FALSE(ConvertSimple<bool>(0.0));
    EXPECT_FALSE(ConvertSimple<bool>(-0.0));
    // NaN is not equal to zero, and that alone makes it true.
    EXPECT_TRUE(ConvertSimple<bool>(kNaN));
    EXPECT_TRUE(ConvertSimple<Decimal>(true) == Decimal(1));
    EXPECT_EQ(ConvertSimple<int16_t>(true), 1);
    EXPECT_FALSE(ConvertSimple<bool>(Decimal(0)));
    // Narrowing a double to float does not throw when it is too large; it gives infinity with the
    // sign kept.
    EXPECT_EQ(ConvertSimple<float>(1e300), std::numeric_limits<float>::infinity());
    EXPECT_EQ(ConvertSimple<float>(-1e300), -std::numeric_limits<float>::infinity());
    EXPECT_EQ(ConvertSimple<double>(0.1f), static_cast<double>(0.1f));
    // The result is exactly one tenth, not the longer binary value that the double really holds.
    EXPECT_TRUE(ConvertSimple<Decimal>(0.1) == Decimal(1, 0, 0, false, 1));
    EXPECT_THROW(ConvertSimple<Decimal>(1e30), OverflowException);
    EXPECT_THROW(ConvertSimple<Decimal>(kNaN), OverflowException);
    EXPECT_EQ(ConvertSimple<double>(Decimal(15, 0, 0, false, 1)), 1.5);
    EXPECT_EQ(ConvertSimple<float>(Decimal(1, 0, 0, false, 1)), 0.1f);
    EXPECT_TRUE(ConvertSimple<Decimal>(int64_t{-5}) == Decimal(5, 0, 0, true, 0));
}

TEST(ConversionMatrixTest, ProviderNeverChangesAResult) {
    Tolvex::Common::Utils::FormatProvider comma;
    comma.decimalSeparator = ",";
    // The caster takes a provider that may be null. A comma as decimal separator must make no
    // difference between two numeric types.
    constexpr auto caster = BoxlessConvert::MatrixCaster<double, int32_t>();
    EXPECT_EQ(caster(2.5, nullptr), caster(2.5, &comma));
    EXPECT_EQ(caster(3.5, &comma), 4);
}
