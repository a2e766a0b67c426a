#include "common/utils/NumberFormat.h"

#include "engine/core/Exceptions.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using Tolvex::Common::Utils::FormatProvider;
using Tolvex::Common::Utils::NumberFormat;

namespace {

struct DoubleCase {
    double value;
    const char* format;
    const char* expected;
};

struct IntCase {
    int64_t value;
    const char* format;
    const char* expected;
};

} // namespace

TEST(NumberFormatTest, DoubleFormats) {
    const DoubleCase cases[] = {
        {0.0010000000474974513, "", "0.0010000000474974513"},
        {0.01, "", "0.01"},
        {1.5, "", "1.5"},
        {-2.0, "", "-2"},
        {-0.0, "", "-0"},
        {0.0001, "", "0.0001"},
        {0.00001, "", "1E-05"},
        {1e14, "", "100000000000000"},
        {1e15, "", "1E+15"},
        {123456789012345680.0, "", "1.2345678901234568E+17"},
        {1.7976931348623157e308, "R", "1.7976931348623157E+308"},
        {5e-324, "", "5E-324"},
        {1234.5, "G2", "1.2E+03"},
        {1234.5, "g6", "1234.5"},
        {0.000012345, "G3", "1.23E-05"},
        {1.5, "F", "1.50"},
        {2.5, "F0", "3"},
        {-2.5, "F0", "-3"},
        {0.125, "F2", "0.13"},
        {-0.001, "F2", "-0.00"},
        {1234567.891, "N", "1,234,567.89"},
        {999.999, "N2", "1,000.00"},
        {1500, "E", "1.500000E+003"},
        {1500, "e2", "1.50e+003"},
        {0, "E1", "0.0E+000"},
        {0.5, "P", "50.00 %"},
        {0.12345, "P1", "12.3 %"},
        {NAN, "F2", "NaN"},
        {INFINITY, "", "Infinity"},
        {-INFINITY, "E", "-Infinity"},
    };
    for (const auto& c : cases) EXPECT_EQ(NumberFormat::Format(c.value, c.format), c.expected) << c.format;
}

TEST(NumberFormatTest, SingleUsesItsOwnShortestText) {
    EXPECT_EQ(NumberFormat::Format(0.3f), "0.3");
    EXPECT_EQ(NumberFormat::Format(1e7f), "1E+07");
    EXPECT_EQ(NumberFormat::Format(1234567.0f), "1234567");
    EXPECT_EQ(NumberFormat::Format(16777216.0f), "16777216");
    EXPECT_EQ(NumberFormat::Format(3.4028235e38f), "3.4028235E+38");
    EXPECT_EQ(NumberFormat::Format(0.1f, "F3"), "0.100");
}

TEST(NumberFormatTest, IntegerFormats) {
    const IntCase cases[] = {
        {0, "", "0"},          {-42, "", "-42"},         {123456, "G4", "1.235E+05"}, {123456, "G", "123456"},
        {42, "D5", "00042"},   {-42, "D4", "-0042"},     {255, "X", "FF"},            {255, "x4", "00ff"},
        {5, "F", "5.00"},      {-1234567, "N0", "-1,234,567"}, {3, "P0", "300 %"},     {1500, "E2", "1.50E+003"},
    };
    for (const auto& c : cases) EXPECT_EQ(NumberFormat::Format(c.value, c.format), c.expected) << c.format;
    EXPECT_EQ(NumberFormat::Format(int32_t{-1}, "X"), "FFFFFFFF");
    EXPECT_EQ(NumberFormat::Format(int8_t{-1}, "X"), "FF");
    EXPECT_EQ(NumberFormat::Format(std::numeric_limits<int64_t>::min()), "-9223372036854775808");
    EXPECT_EQ(NumberFormat::Format(std::numeric_limits<uint64_t>::max()), "18446744073709551615");
}

TEST(NumberFormatTest, ProviderSymbolsAreUsed) {
    FormatProvider p;
    p.decimalSeparator = ",";
    p.groupSeparator = ".";
    EXPECT_EQ(NumberFormat::Format(1234.5, "N1", &p), "1.234,5");
    EXPECT_EQ(NumberFormat::Format(1.25, "", &p), "1,25");
}

TEST(NumberFormatTest, UnsupportedFormatsAreRejected) {
    for (const char* format : {"0.00", "#", "Q", "D2", "X", "F100", "G1234"})
        EXPECT_THROW(NumberFormat::Format(1.5, format), Engine::FormatException) << format;
    EXPECT_THROW(NumberFormat::Format(5, "R"), Engine::FormatException);
    EXPECT_THROW(NumberFormat::Format(5, "Z"), Engine::FormatException);
}
