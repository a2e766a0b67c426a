/*
 * Pins down the text that Format and FormatNumber produce, mostly as tables of format, argument
 * and expected result that run through one parameterised test. The tables cover item syntax,
 * default number text, standard specifiers such as F2 and custom patterns such as 0.00. Separate
 * tests cover several arguments, rejected formats and independence from the process locale.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "engine/core/Exceptions.h"
#include "engine/core/Format.h"

namespace Engine {
namespace {

struct Case {
    std::string format;
    FormatArg arg;
    std::string expected;
};

// GoogleTest finds this by its name and the argument's namespace, and uses it to show a failing
// case as readable text.
void PrintTo(const Case& c, std::ostream* os) {
    *os << '"' << c.format << "\" -> \"" << c.expected << '"';
}

class FormatTest : public testing::TestWithParam<Case> {};

TEST_P(FormatTest, FormatsOneArgument) {
    const Case& c = GetParam();
    EXPECT_EQ(Format(c.format, c.arg), c.expected);
}

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// A positive width aligns right and a negative one left, and text longer than the width is never
// cut. Width counts characters, not bytes: the two Chinese characters take six bytes in UTF-8 but
// still get two spaces of padding to reach 4. Doubled braces stand for literal ones, so {{{0}}} is
// a brace, the item and a brace. A numeric specifier on a bool or a text is ignored.
INSTANTIATE_TEST_SUITE_P(Composite, FormatTest,
                         testing::Values(Case{"{0}", 42, "42"}, Case{"[{0,5}]", 42, "[   42]"},
                                         Case{"[{0,-5}]", 42, "[42   ]"}, Case{"[{0,5:F1}]", 3.14159, "[  3.1]"},
                                         Case{"[{0,2}]", "long", "[long]"}, Case{"[{0,4}]", "谱面", "[  谱面]"},
                                         Case{"{{{0}}}", 5, "{5}"}, Case{"{{0}}", 5, "{0}"}, Case{"{0 , 3 }", 7, "  7"},
                                         Case{"{0:F2}", true, "True"}, Case{"{0:F2}", "text", "text"},
                                         Case{"{0}", 'x', "x"}));

// Without a specifier, a number gets the fewest digits that read back as the same value of its own
// type, so 1/3 is longer as a double than as a float. The expected texts switch to an exponent
// when the integer part needs more places than both the number's own digits and 15 (7 for a
// float): 1e14 has 15 places and stays plain, 1e15 has 16 and doesn't. 1e7f needs 8 places for one
// digit, while 16777216f has 8 digits of its own. Small values switch below 0.0001.
INSTANTIATE_TEST_SUITE_P(
    Defaults, FormatTest,
    testing::Values(Case{"{0}", 0.1, "0.1"}, Case{"{0}", 0.1f, "0.1"}, Case{"{0}", 1.0 / 3.0, "0.3333333333333333"},
                    Case{"{0}", 1.0f / 3.0f, "0.33333334"}, Case{"{0}", 1.5, "1.5"}, Case{"{0}", 100.0, "100"},
                    Case{"{0}", 1e20, "1E+20"}, Case{"{0}", 1e15, "1E+15"}, Case{"{0}", 1e14, "100000000000000"},
                    Case{"{0}", 123456789012345680.0, "1.2345678901234568E+17"}, Case{"{0}", 0.0001, "0.0001"},
                    Case{"{0}", 0.00001, "1E-05"}, Case{"{0}", 1.5e-7, "1.5E-07"}, Case{"{0}", -2.5, "-2.5"},
                    Case{"{0}", -0.0, "-0"}, Case{"{0}", 0.0, "0"}, Case{"{0}", 1e7f, "1E+07"},
                    Case{"{0}", 16777216.0f, "16777216"}, Case{"{0}", 3.4028235e38f, "3.4028235E+38"},
                    Case{"{0}", kNaN, "NaN"}, Case{"{0}", kInf, "Infinity"}, Case{"{0}", -kInf, "-Infinity"},
                    Case{"{0:F2}", kNaN, "NaN"}, Case{"{0:R}", 0.1, "0.1"}, Case{"{0}", false, "False"},
                    Case{"{0}", std::numeric_limits<uint64_t>::max(), "18446744073709551615"},
                    Case{"{0}", std::numeric_limits<int64_t>::min(), "-9223372036854775808"},
                    Case{"{0}", static_cast<unsigned char>(200), "200"}));

// The precision of D counts digits without the sign, so -7 with D3 is -007. Hexadecimal shows the
// two's complement at the argument's own width: -1 gives 8 digits as an int, 16 as an int64_t and
// 2 as a signed char. P multiplies by 100 before rounding, so 0.125 becomes the tie 12.5 and goes
// to the even 12. G counts significant digits: with G2, 12 fits, but 123 has three integer digits
// and becomes 1.2E+02.
INSTANTIATE_TEST_SUITE_P(
    Standard, FormatTest,
    testing::Values(
        // Fixed: correctly rounded from the exact binary value, ties to even.
        Case{"{0:F2}", 3.14159, "3.14"}, Case{"{0:F2}", 1234.5, "1234.50"}, Case{"{0:F0}", 2.5, "2"},
        Case{"{0:F0}", 3.5, "4"}, Case{"{0:F2}", 0.125, "0.12"}, Case{"{0:F2}", 1.005, "1.00"},
        Case{"{0:F2}", -0.001, "-0.00"}, Case{"{0:F}", 2.0, "2.00"}, Case{"{0:F3}", 7, "7.000"},
        Case{"{0:F1}", 0.05f, "0.1"}, Case{"{0:F2}", -1.5f, "-1.50"},
        // Decimal and hexadecimal integers.
        Case{"{0:D3}", 7, "007"}, Case{"{0:D3}", -7, "-007"}, Case{"{0:D}", 12345, "12345"},
        Case{"{0:D2}", std::numeric_limits<int64_t>::min(), "-9223372036854775808"}, Case{"{0:X}", 255, "FF"},
        Case{"{0:x4}", 255, "00ff"}, Case{"{0:X}", -1, "FFFFFFFF"}, Case{"{0:X}", int64_t{-1}, "FFFFFFFFFFFFFFFF"},
        Case{"{0:X}", static_cast<signed char>(-1), "FF"}, Case{"{0:X}", 0, "0"},
        // Grouped numbers and percentages.
        Case{"{0:N0}", 1234567, "1,234,567"}, Case{"{0:N2}", 1234.5678, "1,234.57"}, Case{"{0:N0}", 999, "999"},
        Case{"{0:N}", -1234567.891, "-1,234,567.89"}, Case{"{0:N0}", 0.4, "0"}, Case{"{0:P1}", 0.1234, "12.3%"},
        Case{"{0:P0}", 0.5, "50%"}, Case{"{0:P}", 1, "100.00%"}, Case{"{0:P0}", 0.125, "12%"},
        Case{"{0:P1}", -0.00125, "-0.1%"},
        // Scientific and general.
        Case{"{0:E2}", 1234.5678, "1.23E+003"}, Case{"{0:e}", 0.0, "0.000000e+000"},
        Case{"{0:E1}", -0.00012, "-1.2E-004"}, Case{"{0:E2}", 12345, "1.23E+004"},
        Case{"{0:G3}", 1234.5678, "1.23E+03"}, Case{"{0:G3}", 0.000012345, "1.23E-05"}, Case{"{0:G5}", 1.5, "1.5"},
        Case{"{0:G}", 0.1, "0.1"}, Case{"{0:G2}", 123, "1.2E+02"}, Case{"{0:G2}", 12, "12"}));

// A comma between digit places groups, while one right after the last integer place divides by
// 1000: 12345 gives 12, and two commas turn 12345678 into 12.3. Commas after the decimals do
// nothing. Sections are chosen as positive; negative; zero, and a value that rounds to zero moves
// to the zero section, as -0.001 does. The negative section writes its own sign or brackets.
// Places between the outermost zeros are always filled, so #0# shows 5 as 05. A result rounded to
// zero loses its minus, unlike with F2.
INSTANTIATE_TEST_SUITE_P(
    Custom, FormatTest,
    testing::Values(Case{"{0:0000000}", 1234, "0001234"}, Case{"{0:0000000}", -1234, "-0001234"},
                    Case{"{0:0000000}", 12345678, "12345678"}, Case{"{0:0000000}", 1234.6, "0001235"},
                    Case{"{0:00}", 5, "05"}, Case{"{0:0000}", 0, "0000"}, Case{"{0:0.00}", 3.14159, "3.14"},
                    Case{"{0:0.00}", 2.0, "2.00"}, Case{"{0:0.00}", -0.001, "0.00"},
                    // Custom formats round half away from zero on the value's first 15 digits.
                    Case{"{0:0.00}", 0.125, "0.13"}, Case{"{0:0}", 2.5, "3"}, Case{"{0:0.00}", 1.005, "1.01"},
                    Case{"{0:0.00}", 0.1f, "0.10"}, Case{"{0:#.##}", 3.14159, "3.14"}, Case{"{0:#.##}", 0.5, ".5"},
                    Case{"{0:#.##}", 2.0, "2"}, Case{"{0:#.##}", 0.0, ""}, Case{"{0:0.##}", 0.0, "0"},
                    Case{"{0:#0#}", 5, "05"}, Case{"{0:#,##0}", 1234567, "1,234,567"}, Case{"{0:#,##0}", 12, "12"},
                    Case{"{0:0,0}", 1234, "1,234"}, Case{"{0:#,##0.00}", -9876543.219, "-9,876,543.22"},
                    Case{"{0:0,}", 12345, "12"}, Case{"{0:0,,.0}", 12345678, "12.3"}, Case{"{0:0.0,,}", 5, "5.0"},
                    Case{"{0:0.0%}", 0.256, "25.6%"}, Case{"{0:0%}", 3, "300%"},
                    Case{"{0:0.00;(0.00);zero}", -1.5, "(1.50)"}, Case{"{0:0.00;(0.00);zero}", 0.0, "zero"},
                    Case{"{0:0.00;(0.00);zero}", 1.5, "1.50"}, Case{"{0:0.00;(0.00);zero}", -0.001, "zero"},
                    Case{"{0:0;-0}", -3, "-3"}, Case{"{0:0.0E+00}", 12345.0, "1.2E+04"},
                    Case{"{0:0.0e0}", 0.00012, "1.2e-4"}, Case{"{0:'#'0}", 5, "#5"}, Case{"{0:\\#0}", 5, "#5"},
                    Case{"{0:(###) ###-####}", int64_t{5551234567}, "(555) 123-4567"}, Case{"{0:0 pts}", 12, "12 pts"},
                    Case{"{0:00.00}", 1.5, "01.50"}, Case{"{0:0.000}", 99.9999, "100.000"}));

// Tests written with TEST_F share the fixture but have no parameter, so they must not call
// GetParam.
TEST_F(FormatTest, FormatsSeveralArgumentsInAnyOrder) {
    EXPECT_EQ(Format("{0} {1}", "a", 3), "a 3");
    EXPECT_EQ(Format("{1}-{0}-{1}", 1, 2), "2-1-2");
    EXPECT_EQ(Format("no items"), "no items");
    EXPECT_EQ(Format("{0:D2}:{1:00}:{2:00}", 3, 7, 9), "03:07:09");
    EXPECT_EQ(Format("{0}{1}{2}", std::string("s"), std::string_view("v"), 1.25f), "sv1.25");
    const char* nullText = nullptr;
    // A null C string formats as empty text instead of being read.
    EXPECT_EQ(Format("[{0}]", nullText), "[]");
}

struct Named {
    std::string ToString() const { return "Named!"; }
};

TEST_F(FormatTest, UsesToStringOfOtherTypes) {
    // The width applies to the ToString result too: six characters and two spaces make 8.
    EXPECT_EQ(Format("<{0,8}>", Named{}), "<  Named!>");
}

TEST_F(FormatTest, RejectsBadFormatStrings) {
    // Spaces are accepted after the index, as in the Composite table, but not before it. The entry
    // {1} is well formed and fails only because a single argument is passed.
    const char* bad[] = {"{0", "{0}}x}", "}", "x{", "{a}", "{0:F2", "{-1}", "{0,}", "{0,x}", "{ 0}", "{1}", "{0:{}}"};
    for (const char* format : bad) {
        SCOPED_TRACE(format);
        EXPECT_THROW(Format(format, 1), FormatException);
    }
    EXPECT_THROW(Format("{0}"), FormatException);
    // Caught by hand because the message matters as well: it has to name the index that has no
    // argument.
    try {
        Format("{2}", 1, 2);
        FAIL() << "no exception";
    } catch (const FormatException& e) {
        EXPECT_NE(std::string(e.what()).find("index 2"), std::string::npos) << e.what();
    }
}

// D and X take integers only and R takes floating-point values only; an unknown letter or an
// oversized precision is refused as well.
TEST_F(FormatTest, RejectsSpecifiersThatDoNotFitTheValue) {
    EXPECT_THROW(Format("{0:D2}", 1.5), FormatException);
    EXPECT_THROW(Format("{0:X}", 1.5), FormatException);
    EXPECT_THROW(Format("{0:Q}", 1.5), FormatException);
    EXPECT_THROW(Format("{0:R}", 1), FormatException);
    EXPECT_THROW(FormatNumber(1.0, "F1000"), FormatException);
}

TEST_F(FormatTest, FormatNumberFormatsSingleValues) {
    EXPECT_EQ(FormatNumber(1.5, "F2"), "1.50");
    EXPECT_EQ(FormatNumber(0.1f, ""), "0.1");
    EXPECT_EQ(FormatNumber(0.1, ""), "0.1");
    // Widening to double exposes the digits that the float hides, so a float has to be formatted
    // as a float to give the 0.1 above.
    EXPECT_EQ(FormatNumber(static_cast<double>(0.1f), ""), "0.10000000149011612");
    EXPECT_EQ(FormatNumber(42, "0000"), "0042");
    EXPECT_EQ(FormatNumber(uint16_t{0xBEEF}, "X"), "BEEF");
    EXPECT_EQ(FormatNumber(1.0, "F20"), "1.00000000000000000000");
    // 1e300 has 301 integer digits, far more than a small fixed buffer would hold.
    EXPECT_EQ(FormatNumber(1e300, "F0").size(), 301u);
}

TEST_F(FormatTest, OutputIgnoresTheProcessLocale) {
    // Copied into a string because later setlocale calls may overwrite the text the returned
    // pointer refers to.
    std::string saved = std::setlocale(LC_ALL, nullptr);
    bool german = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr || std::setlocale(LC_ALL, "de_DE.utf8") != nullptr ||
                  std::setlocale(LC_ALL, "de_DE") != nullptr;
    if (!german && std::setlocale(LC_NUMERIC, "C.UTF-8") == nullptr) {
        std::setlocale(LC_ALL, saved.c_str());
        GTEST_SKIP() << "neither de_DE nor C.UTF-8 is installed";
    }
    // German writes 1,5 and 1.234,50, so a conversion that followed the process locale would swap
    // the point and the comma here.
    EXPECT_EQ(Format("{0}", 1.5), "1.5");
    EXPECT_EQ(Format("{0:F2}", 1234.5), "1234.50");
    EXPECT_EQ(Format("{0:N2}", 1234.5), "1,234.50");
    EXPECT_EQ(Format("{0:#,##0.0}", 1234.5), "1,234.5");
    EXPECT_EQ(Format("{0:P1}", 0.5), "50.0%");
    // The locale is process-wide, so it is put back for the tests that run afterwards.
    std::setlocale(LC_ALL, saved.c_str());
}

} // namespace
} // namespace Engine
