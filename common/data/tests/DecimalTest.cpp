/*
 * Checks Decimal, a 96-bit integer with a sign and a decimal scale, and DateTime, which counts
 * 100-nanosecond ticks from the start of year 1. Many Decimal results are compared as text,
 * because text also shows the scale, which equality ignores.
 */
#include "common/data/Decimal.h"
#include "common/data/DateTime.h"

#include "common/utils/OverflowException.h"
#include "engine/core/Exceptions.h"

#include <cmath>
#include <gtest/gtest.h>

using Tolvex::Common::Data::DateTime;
using Tolvex::Common::Data::Decimal;
using Tolvex::Common::Utils::OverflowException;

TEST(DecimalTest, FromFloatingPointKeepsSignificantDigits) {
    EXPECT_EQ(Decimal::FromDouble(0.1).ToString(), "0.1");
    // Conversion from double keeps 15 significant digits, which also removes the binary tail of
    // 0.1.
    EXPECT_EQ(Decimal::FromDouble(1.0 / 3).ToString(), "0.333333333333333");
    EXPECT_EQ(Decimal::FromSingle(0.1f).ToString(), "0.1");
    EXPECT_EQ(Decimal::FromDouble(-2.5e20).ToString(), "-250000000000000000000");
    // The scale ends at 28 decimal places, so 1e-29 rounds to zero while 1e-28 is still
    // representable.
    EXPECT_EQ(Decimal::FromDouble(1e-29).ToString(), "0");
    EXPECT_EQ(Decimal::FromDouble(1e-28).ToString(), "0.0000000000000000000000000001");
    // The largest Decimal is about 7.92e28: 8e28 overflows, and 7.9e28 below still fits.
    EXPECT_THROW(Decimal::FromDouble(8e28), OverflowException);
    EXPECT_THROW(Decimal::FromDouble(HUGE_VAL), OverflowException);
    EXPECT_EQ(Decimal::FromDouble(7.9e28).ToDouble(), 7.9e28);
}

TEST(DecimalTest, RoundingEqualityAndText) {
    // 25 with scale 1 is 2.5. Ties go to the even neighbour, so 2.5 gives 2 and -3.5 gives -4.
    EXPECT_EQ(Decimal(25, 0, 0, false, 1).Round().ToString(), "2");
    EXPECT_EQ(Decimal(35, 0, 0, true, 1).Round().ToString(), "-4");
    // Equality goes by value: 1.0 equals 1, and a negative zero with scale 3 equals 0.
    EXPECT_TRUE(Decimal(10, 0, 0, false, 1) == Decimal(1));
    EXPECT_TRUE(Decimal(0, 0, 0, true, 3) == Decimal(0));
    EXPECT_FALSE(Decimal(1) == Decimal(-1));
    EXPECT_EQ(Decimal(150, 0, 0, false, 2).ToString(), "1.50");
    EXPECT_EQ(Decimal(1, 0, 0, true, 3).ToString(), "-0.001");
    EXPECT_EQ(Decimal(0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, false, 0).ToString(), "79228162514264337593543950335");
    EXPECT_THROW(Decimal(1, 0, 0, false, 29), Engine::ArgumentOutOfRangeException);
    // The lowest int64 is built by subtraction because its magnitude does not fit an int64
    // literal.
    EXPECT_EQ(Decimal(int64_t{-9223372036854775807 - 1}).ToString(), "-9223372036854775808");
    int64_t v = 0;
    // The third word is the high one, so this value needs 65 bits.
    EXPECT_FALSE(Decimal(0xFFFFFFFF, 0xFFFFFFFF, 1, false, 0).TryToInt64(v));
}

TEST(DecimalTest, Parse) {
    EXPECT_EQ(Decimal::Parse(" -1,234.50 ").ToString(), "-1234.50");
    // The input has 29 decimals, one too many, so the ending 6789 is rounded to 679.
    EXPECT_EQ(Decimal::Parse("0.12345678901234567890123456789").ToString(), "0.1234567890123456789012345679");
    EXPECT_THROW(Decimal::Parse("1e5"), Engine::FormatException);
    EXPECT_THROW(Decimal::Parse(""), Engine::FormatException);
    EXPECT_THROW(Decimal::Parse("99999999999999999999999999999999"), OverflowException);
}

TEST(DateTimeTest, TextRoundTrip) {
    EXPECT_EQ(DateTime(621355968000000000).ToString(), "1970-01-01T00:00:00");
    EXPECT_EQ(DateTime(0).ToString(), "0001-01-01T00:00:00");
    EXPECT_EQ(DateTime(DateTime::kMaxTicks).ToString(), "9999-12-31T23:59:59.9999999");
    // A space may replace the T, the Z does not shift the time, and trailing zeros of the fraction
    // are not printed.
    EXPECT_EQ(DateTime::Parse("2024-02-29 12:34:56.5Z").ToString(), "2024-02-29T12:34:56.5");
    EXPECT_EQ(DateTime::Parse("1970-01-01").Ticks(), 621355968000000000);
    // 2023 is not a leap year, unlike 2024 above.
    EXPECT_THROW(DateTime::Parse("2023-02-29"), Engine::FormatException);
    EXPECT_THROW(DateTime::Parse("soon"), Engine::FormatException);
    EXPECT_THROW(DateTime(-1), Engine::ArgumentOutOfRangeException);
    EXPECT_GT(DateTime::UtcNow().Ticks(), 638000000000000000);
}
