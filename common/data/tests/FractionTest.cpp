/*
 * Checks Fraction, a whole part plus a numerator over a denominator. Its value is the sum of the
 * two, so a negative value pairs a negative whole part with a positive fraction: -1 1/2 means
 * -0.5, not -1.5. Same compares the three stored parts, which lets the tests tell reduced, carried
 * and untouched results apart. Invalid is 0 0/0 and passes through arithmetic.
 */
#include "common/data/Fraction.h"

#include "engine/core/Exceptions.h"

#include <gtest/gtest.h>
#include <vector>

using Tolvex::Common::Data::Fraction;
using Tolvex::Common::Data::FractionSimple;
using Mode = Tolvex::Common::Utils::MathUtil::RoundingMode;

namespace {

::testing::AssertionResult Same(const Fraction& actual, int32_t i, int32_t num, int32_t den) {
    // Equals would not do here, since it accepts 1 2/4 for 1 1/2.
    if (actual.Integer() == i && actual.Numerator() == num && actual.Denominator() == den) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << actual.ToString() << " instead of " << i << " " << num << "/" << den;
}

} // namespace

TEST(FractionTest, Arithmetic) {
    struct Case {
        Fraction result;
        int32_t i, num, den;
    };
    const Fraction bad = Fraction::invalid;
    // 1 1/2 + 2/3 is 13/6, stored as 2 1/6, and 1 1/2 - 2 is -1/2, stored as -1 1/2. Dividing by 3
    // leaves 3/6 unreduced. Adding or subtracting an integer touches only the whole part, so 1 5/2
    // - 2 keeps its improper 5/2.
    const Case cases[] = {
        {Fraction(1, 1, 2) + Fraction(0, 2, 3), 2, 1, 6},
        {Fraction(0, 1, 4) + Fraction(0, 1, 4), 0, 2, 4},
        {Fraction(1, 1, 2) - Fraction(2, 0, 1), -1, 1, 2},
        {Fraction(0, 1, 2) * Fraction(0, 2, 3), 0, 1, 3},
        {Fraction(0, 1, 2) / Fraction(0, 0, 1), 0, 0, 0},
        {Fraction(1, 1, 2) * 3, 4, 1, 2},
        {Fraction(1, 1, 2) / 3, 0, 3, 6},
        {Fraction(0, 1, 2) / -1, 0, 1, -2},
        {Fraction(1, 1, 2) / 0, 0, 0, 0},
        {Fraction(1, 1, 2) + 2, 3, 1, 2},
        {Fraction(1, 5, 2) - 2, -1, 5, 2},
        {bad + Fraction(1), 0, 0, 0},
        {Fraction(1) * bad, 0, 0, 0},
        {bad + 1, 0, 0, 0},
        {bad * 2, 0, 0, 0},
        {bad / 2, 0, 0, 0},
    };
    for (size_t k = 0; k < std::size(cases); ++k) {
        EXPECT_TRUE(Same(cases[k].result, cases[k].i, cases[k].num, cases[k].den)) << k;
    }
}

TEST(FractionTest, NormalFormsAndRounding) {
    // Normalizing borrows from the whole part to make the numerator positive: -1/2 becomes -1 +
    // 1/2. In the next case 7/3 carries 2 into the whole part.
    EXPECT_TRUE(Same(Fraction(0, -1, 2).Normalized(), -1, 1, 2));
    EXPECT_TRUE(Same(Fraction(2, 7, 3).Normalized(), 4, 1, 3));
    // Reduced only cancels the common factor; 3/2 stays improper and nothing is carried.
    EXPECT_TRUE(Same(Fraction(2, 6, 4).Reduced(), 2, 3, 2));
    // A zero denominator discards the whole part as well, giving the invalid value.
    EXPECT_TRUE(Same(Fraction(2, 6, 0).Normalized(), 0, 0, 0));
    EXPECT_EQ(Fraction(0, 1, 2).Rounded(), 1);
    EXPECT_EQ(Fraction(0, 1, 3).Rounded(), 0);
    EXPECT_EQ(Fraction(-1, 1, 4).Rounded(), 0);
    EXPECT_EQ(Fraction(0, 1, 3).Ceiling(), 1);
    // A value that is already whole is not pushed up to the next integer.
    EXPECT_EQ(Fraction(2, 0, 1).Ceiling(), 2);
    EXPECT_EQ(Fraction::invalid.Rounded(), 0);
    EXPECT_EQ(Fraction::invalid.Ceiling(), 0);
    EXPECT_TRUE(Fraction::invalid.IsZero());
    EXPECT_FALSE(Fraction::invalid.IsValid());
}

TEST(FractionTest, SettersAndConversions) {
    Fraction f;
    // SetSigned moves the sign of the denominator to the numerator, so 3/-4 is stored as -3/4.
    f.SetSigned(1, 3, -4);
    EXPECT_TRUE(Same(f, 1, -3, 4));
    f.SetSigned(1, 3, -2147483647 - 1);
    EXPECT_TRUE(Same(f, 1, -3, -2147483647 - 1));
    // A zero denominator clears the numerator but leaves the whole part in place.
    f.SetSigned(1, 3, 0);
    EXPECT_TRUE(Same(f, 1, 0, 0));
    const int32_t arr[] = {3, 1, 4};
    EXPECT_TRUE(Same(Fraction::FromIntArray(arr), 3, 1, 4));
    // Three elements are required; a shorter array raises an error and is not read as a simple
    // fraction.
    EXPECT_THROW(Fraction::FromIntArray(std::vector<int32_t>{1, 2}), Engine::IndexOutOfRangeException);
    // The conversion folds the whole part in: 1 * 2 + 1 = 3, over 2.
    const FractionSimple simple = Fraction(1, 1, 2);
    EXPECT_EQ(simple.Numerator(), 3);
    EXPECT_EQ(simple.Denominator(), 2);
    EXPECT_EQ(Fraction(1, 1, 2).Double(), 1.5);
    EXPECT_EQ(Fraction(1, 1, 2).Float(), 1.5f);
    EXPECT_EQ(Fraction(1, 1, 4).DecimalDouble(), 0.25);
    EXPECT_EQ(Fraction(3, 1, 4).Decimal().Numerator(), 1);
    EXPECT_EQ(Fraction(2, 1, 6).ToArray(), (std::vector<int32_t>{2, 1, 6}));
    EXPECT_EQ(Fraction(2, 1, 6).ToString(), "2 1/6");
    EXPECT_EQ(Fraction::invalid.ToString(), "0 0/0");
}

TEST(FractionTest, Builders) {
    // -2.5 splits into -3 + 1/2, since the fraction part counts upward from the floor.
    EXPECT_TRUE(Same(Fraction::FromFloat(-2.5, 1000), -3, 1, 2));
    EXPECT_EQ(Fraction::FromFloat(-2.5, 1000).ToString(), "-3 1/2");
    EXPECT_TRUE(Same(Fraction::FromFloatRounded(1.26, 4, Mode::Round), 1, 1, 4));
    // The whole part is passed separately and only 0.5 is rounded: 0.5 * 4 is 2, kept as 2/4.
    EXPECT_TRUE(Same(Fraction::FromFloatRounded(2, 0.5f, 4, Mode::Floor), 2, 2, 4));
    // 0.25 * 2 is 0.5, which Ceiling lifts to 1, hence 1/2 beside the unchanged whole part.
    EXPECT_TRUE(Same(Fraction::FromFloatRounded(-1, 0.25f, 2, Mode::Ceiling), -1, 1, 2));
}

TEST(FractionTest, ComparisonAndEquality) {
    const Fraction bad = Fraction::invalid;
    EXPECT_TRUE(Fraction(1, 1, 2).Equals(Fraction(1, 2, 4)));
    EXPECT_TRUE(Fraction(1, 1, 2) == Fraction(1, 2, 4));
    EXPECT_EQ(Fraction(1, 1, 2).GetHashCode(), Fraction(1, 2, 4).GetHashCode());
    // Equals treats two invalid values as the same while == does not, so code that switches
    // between them changes behaviour for invalid input.
    EXPECT_TRUE(bad.Equals(bad));
    EXPECT_FALSE(bad == bad);
    EXPECT_FALSE(bad != bad);
    EXPECT_FALSE(bad.Equals(Fraction(0)));
    // Invalid sorts above even maxValue.
    EXPECT_EQ(bad.CompareTo(Fraction::maxValue), 1);
    EXPECT_EQ(Fraction::minValue.CompareTo(bad), -1);
    // As with the simple form, the second argument is returned whichever side is invalid.
    EXPECT_TRUE(Same(Fraction::Max(Fraction(1), bad), 0, 0, 0));
    EXPECT_TRUE(Same(Fraction::Max(bad, Fraction(1)), 1, 0, 1));
    EXPECT_TRUE(Same(Fraction::Min(Fraction(1), Fraction(2)), 1, 0, 1));
    // Exact where the simple form wraps.
    EXPECT_EQ(Fraction(50000, 0, 1).CompareTo(Fraction(0, 1, 50000)), 1);
    EXPECT_TRUE(Fraction(50000, 0, 1) > Fraction(0, 1, 50000));
    // Products beyond 64 bits still compare exactly.
    EXPECT_EQ(Fraction(2147483647, 2147483646, 2147483647).CompareTo(Fraction(2147483647, 2147483645, 2147483646)), 1);
    // The left side is -0.5, so the negative whole part decides the order.
    EXPECT_TRUE(Fraction(-1, 1, 2) < Fraction(0, 1, 3));
}
