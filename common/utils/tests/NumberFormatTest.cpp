/*
 * Checks the text NumberFormat produces for floating-point and integer values, with and without a
 * format string. A FormatProvider passed by pointer swaps the symbols for that one call, and
 * leaving it out restores the defaults.
 */
#include "common/utils/NumberFormat.h"

#include "engine/core/Exceptions.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using Tolvex::Common::Utils::FormatProvider;
using Tolvex::Common::Utils::NumberFormat;

TEST(NumberFormatTest, DefaultTextIsTheShortestRoundTrip) {
    // This is 0.001f widened to double, so all its digits are needed to read the same double back.
    EXPECT_EQ(NumberFormat::Format(0.0010000000474974513), "0.0010000000474974513");
    EXPECT_EQ(NumberFormat::Format(0.01), "0.01");
    EXPECT_EQ(NumberFormat::Format(0.00001), "1E-05");
    // The switch to exponent form depends on the type: 1e15 for a double, but already 1e7 for a
    // float.
    EXPECT_EQ(NumberFormat::Format(1e15), "1E+15");
    EXPECT_EQ(NumberFormat::Format(0.3f), "0.3");
    EXPECT_EQ(NumberFormat::Format(1e7f), "1E+07");
    EXPECT_EQ(NumberFormat::Format(std::nan("")), "NaN");
    EXPECT_EQ(NumberFormat::Format(-std::numeric_limits<double>::infinity()), "-Infinity");
}

TEST(NumberFormatTest, IntegersKeepTheirWidth) {
    // Hex shows the two's complement bits at the argument's own width, so -1 has eight digits as
    // int32_t but two as int8_t.
    EXPECT_EQ(NumberFormat::Format(int32_t{-1}, "X"), "FFFFFFFF");
    EXPECT_EQ(NumberFormat::Format(int8_t{-1}, "X"), "FF");
    EXPECT_EQ(NumberFormat::Format(int16_t{-2}, "x"), "fffe");
    EXPECT_EQ(NumberFormat::Format(uint32_t{0xFF00}, "X"), "FF00");
    // The 4 counts digits only; the sign comes on top.
    EXPECT_EQ(NumberFormat::Format(-42, "D4"), "-0042");
    EXPECT_EQ(NumberFormat::Format(std::numeric_limits<int64_t>::min()), "-9223372036854775808");
    EXPECT_EQ(NumberFormat::Format(std::numeric_limits<uint64_t>::max()), "18446744073709551615");
}

TEST(NumberFormatTest, ProviderSymbolsReplaceTheDefaults) {
    FormatProvider p;
    p.decimalSeparator = ",";
    p.groupSeparator = ".";
    p.negativeSign = "~";
    p.nanSymbol = "n/a";
    EXPECT_EQ(NumberFormat::Format(1234.5, "N1", &p), "1.234,5");
    // An empty format means the default text, still with the provider's symbols.
    EXPECT_EQ(NumberFormat::Format(-1.25, "", &p), "~1,25");
    EXPECT_EQ(NumberFormat::Format(-1234567, "N0", &p), "~1.234.567");
    EXPECT_EQ(NumberFormat::Format(std::nan(""), "F2", &p), "n/a");
    EXPECT_EQ(NumberFormat::Format(1234.5, "N1"), "1,234.5");
}

TEST(NumberFormatTest, MalformedFormatsAreRejected) {
    // "D" and "X" are integer formats, so a double is refused.
    EXPECT_THROW(NumberFormat::Format(1.5, "D2"), Engine::FormatException);
    EXPECT_THROW(NumberFormat::Format(1.5, "X"), Engine::FormatException);
}
