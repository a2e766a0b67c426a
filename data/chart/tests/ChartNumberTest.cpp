/*
 * Pins down which texts ChartNumber reads as integers or floats, how a refusal is reported and
 * that printed floats read back unchanged. The two format tests are tables of a text and its
 * expected result, where an empty optional means the text is refused. Each check prints its text
 * on failure, so the row at fault can be found.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "data/chart/ChartNumber.h"
#include "engine/core/Exceptions.h"

using ORVANE::Utils::ChartNumber;

TEST(ChartNumberTest, IntegersFollowTheEnglishFormat) {
    struct Case {
        const char* text;
        std::optional<int> value;
    };
    // Blanks around the number are accepted but not inside it, and separators, fractions and
    // exponents are refused. The limits are exact: 2147483647 is read, and 2147483648 is refused
    // instead of wrapping.
    const Case cases[] = {
        {"0", 0},
        {"42", 42},
        {"-7", -7},
        {"+7", 7},
        {" 12 ", 12},
        {"\t3\r", 3},
        {"2147483647", 2147483647},
        {"-2147483648", std::numeric_limits<int>::min()},
        {"2147483648", {}},
        {"-2147483649", {}},
        {"99999999999999999999", {}},
        {"", {}},
        {" ", {}},
        {"-", {}},
        {"1.0", {}},
        {"1,000", {}},
        {"1 2", {}},
        {"- 1", {}},
        {"0x10", {}},
        {"1e3", {}},
        {"١", {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ChartNumber::TryParseInt(c.text), c.value) << '"' << c.text << '"';
    }
}

TEST(ChartNumberTest, FloatsFollowTheEnglishFormat) {
    struct Case {
        const char* text;
        std::optional<float> value;
    };
    // Commas are skipped before the decimal point whatever their spacing, so "1,,2" is 12, but one
    // may not lead or follow the fraction. Too large a value becomes infinity here, where an
    // integer would be refused. 16777217 is 2^24 + 1, which a float cannot hold; the tie rounds to
    // the even neighbour 16777216.
    const Case cases[] = {
        {"0", 0.0f},
        {"1.5", 1.5f},
        {"-0.25", -0.25f},
        {"+2", 2.0f},
        {".5", 0.5f},
        {"5.", 5.0f},
        {" 3.25 ", 3.25f},
        {"1,000.5", 1000.5f},
        {"1,,2", 12.0f},
        {"1,", 1.0f},
        {"1e3", 1000.0f},
        {"1E-2", 0.01f},
        {"2.5e+1", 25.0f},
        {"0.1", 0.1f},
        {"16777217", 16777216.0f},
        {"1e39", std::numeric_limits<float>::infinity()},
        {"-1e39", -std::numeric_limits<float>::infinity()},
        {"1e-50", 0.0f},
        {"1e999999999", std::numeric_limits<float>::infinity()},
        {"Infinity", std::numeric_limits<float>::infinity()},
        {"-infinity", -std::numeric_limits<float>::infinity()},
        {"", {}},
        {".", {}},
        {"-", {}},
        {",5", {}},
        {"1.5,", {}},
        {"1e", {}},
        {"1e+", {}},
        {"e5", {}},
        {"inf", {}},
        {"0x1p3", {}},
        {"1 .5", {}},
        {"- 1", {}},
        {"1.2.3", {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ChartNumber::TryParseFloat(c.text), c.value) << '"' << c.text << '"';
    }
    // NaN equals nothing, itself included, so it cannot be a row of the table.
    const auto nan = ChartNumber::TryParseFloat("NaN");
    ASSERT_TRUE(nan.has_value());
    EXPECT_TRUE(std::isnan(*nan));
    // -0 compares equal to 0, so only the sign bit shows that the minus was kept.
    const auto negativeZero = ChartNumber::TryParseFloat("-0");
    ASSERT_TRUE(negativeZero.has_value());
    EXPECT_TRUE(std::signbit(*negativeZero));
}

TEST(ChartNumberTest, LongDigitStringsRoundOnce) {
    // A hundred digits are far more than a float holds; the result must still be the float nearest
    // to a third.
    const std::string digits = "0." + std::string(100, '3');
    EXPECT_EQ(ChartNumber::TryParseFloat(digits), 1.0f / 3.0f);
    EXPECT_EQ(ChartNumber::TryParseFloat(std::string(60, '0') + "1.25"), 1.25f);
}

TEST(ChartNumberTest, ParseFailuresNameTheText) {
    EXPECT_THROW(ChartNumber::ParseInt("x"), Engine::FormatException);
    // EXPECT_THROW alone does not look at the message, so the exception is caught by hand; FAIL
    // covers the case where nothing is thrown.
    try {
        ChartNumber::ParseFloat("1.2.3");
        FAIL();
    } catch (const Engine::FormatException& e) {
        EXPECT_NE(std::string(e.what()).find("\"1.2.3\""), std::string::npos);
    }
}

TEST(ChartNumberTest, FloatsPrintShortestAndReadBack) {
    EXPECT_EQ(ChartNumber::FormatFloat(0.1f), "0.1");
    EXPECT_EQ(ChartNumber::FormatFloat(1.0f), "1");
    EXPECT_EQ(ChartNumber::FormatFloat(-0.12f), "-0.12");
    // The text is the shortest that reads back as the same float, so the rounding of the
    // subtraction does not show as extra digits.
    EXPECT_EQ(ChartNumber::FormatFloat(1.0f - 0.12f), "0.88");
    EXPECT_EQ(ChartNumber::FormatFloat(std::numeric_limits<float>::quiet_NaN()), "NaN");
    EXPECT_EQ(ChartNumber::FormatFloat(-std::numeric_limits<float>::infinity()), "-Infinity");
    // Includes the smallest subnormal and the largest finite float, where a lost digit or an early
    // overflow would show.
    for (float f : {0.3f, 1e-45f, 3.4028235e38f, 123456.79f, -2.5e-7f}) {
        EXPECT_EQ(ChartNumber::TryParseFloat(ChartNumber::FormatFloat(f)), f) << f;
    }
}
