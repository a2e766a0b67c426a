/*
 * Pins down FractionSimple, a 32-bit numerator over a 32-bit denominator: building it from
 * floating point, arithmetic, normal forms and ordering. Tables of cases go through Same, which
 * looks at the stored parts, since 1/2 and 2/4 are equal by value but count as different results
 * here. The invalid fraction is 0/0; arithmetic passes it on and division by zero produces it, so
 * callers test IsValid instead of catching an exception.
 */
#include "common/data/FractionSimple.h"
#include "common/data/Fraction.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <numbers>
#include <thread>
#include <vector>

using Tolvex::Common::Data::Fraction;
using Tolvex::Common::Data::FractionSimple;
using Mode = Tolvex::Common::Utils::MathUtil::RoundingMode;

namespace Tolvex::Common::Data {
// GoogleTest finds this printer by argument-dependent lookup, so it must stay in the namespace of
// FractionSimple. It shows the raw parts even for an invalid value.
void PrintTo(const FractionSimple& f, std::ostream* os) {
    *os << f.Numerator() << "/" << f.Denominator();
}
} // namespace Tolvex::Common::Data

namespace {

// Same stored values (operator== compares values and is false for invalid ones).
::testing::AssertionResult Same(FractionSimple actual, int32_t num, int32_t den) {
    if (actual.Numerator() == num && actual.Denominator() == den) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << actual.Numerator() << "/" << actual.Denominator() << " instead of " << num
                                         << "/" << den;
}

} // namespace

TEST(FractionSimpleTest, FromFloatFindsTheBestFractionUnderTheBound) {
    // The bound limits the denominator only; the numerator may be much larger, as in 2000000001/2.
    struct Case {
        double value;
        int32_t bound, num, den;
    };
    // A tighter bound gives a coarser result: pi is 355/113 under 1000 but 22/7 under 100 or 10.
    // Near zero the closer neighbour wins, so 0.0004 becomes 0/1 and 0.0007 becomes 1/1000. Bounds
    // of 0 and -5 give 0/1 for the values tried.
    const Case cases[] = {
        {0.5, 1000, 1, 2},
        {2.5, 1000, 5, 2},
        {-2.5, 1000, -5, 2},
        {std::numbers::pi, 1000, 355, 113},
        {std::numbers::pi, 100, 22, 7},
        {std::numbers::pi, 10, 22, 7},
        {0.0004, 1000, 0, 1},
        {0.0007, 1000, 1, 1000},
        {2.0007, 1000, 2001, 1000},
        {-0.0007, 1000, -1, 1000},
        {0.0015, 1000, 1, 667},
        {123.456, 1000, 15432, 125},
        {0.618034, 1000, 610, 987},
        {1.0 / 3, 1000, 1, 3},
        {static_cast<double>(0.1f), 1000, 1, 10},
        {5.0, 1000, 5, 1},
        {0.7, 3, 2, 3},
        {0.5, 0, 0, 1},
        {0.3, -5, 0, 1},
        {-1.75, 1000, -7, 4},
        {1e9 + 0.5, 1000, 2000000001, 2},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(Same(FractionSimple::FromFloat(c.value, c.bound), c.num, c.den)) << c.value;
    }
}

TEST(FractionSimpleTest, FromFloatGivesInvalidWhenTheResultDoesNotFit) {
    const double inf = std::numeric_limits<double>::infinity();
    // Besides NaN, infinities and values beyond the 32-bit range, some values fail only because of
    // the numerator: 1.5e9 + 0.5 would need 3000000001/2.
    for (double v : {std::nan(""), inf, -inf, 3e9, -2147483648.6, 1.5e9 + 0.5, 2147483647.0007}) {
        EXPECT_FALSE(FractionSimple::FromFloat(v, 1000).IsValid()) << v;
    }
    EXPECT_TRUE(Same(FractionSimple::FromFloat(2147483647.0, 1000), 2147483647, 1));
    // The lowest int is written as a subtraction because 2147483648 is not an int literal.
    EXPECT_TRUE(Same(FractionSimple::FromFloat(-2147483648.0, 1000), -2147483647 - 1, 1));
}

// Eight threads make the same call at once; scratch state shared inside FromFloat could show up as
// a wrong denominator.
TEST(FractionSimpleTest, FromFloatWorksFromManyThreads) {
    std::vector<std::thread> threads;
    std::vector<int> ok(8, 0);
    for (int t = 0; t < 8; ++t) {
        // Each thread adds to its own element, and the vector is sized before any thread starts,
        // so the counters need no lock.
        threads.emplace_back([&ok, t] {
            for (int i = 0; i < 2000; ++i) {
                ok[t] += FractionSimple::FromFloat(std::numbers::pi, 1000).Denominator() == 113;
            }
        });
    }
    // Joining must come before the counts are read, as the threads write to them until they end.
    for (auto& t : threads) {
        t.join();
    }
    for (int v : ok) {
        EXPECT_EQ(v, 2000);
    }
}

TEST(FractionSimpleTest, ContinuedFractionAndRoundedBuilders) {
    // Evaluated from the back: 7 + 1/16 is 113/16, and 3 + 16/113 is 355/113.
    const int32_t terms[] = {3, 7, 16};
    EXPECT_TRUE(Same(FractionSimple::FromContinuousFraction(terms), 355, 113));
    EXPECT_TRUE(Same(FractionSimple::FromContinuousFraction({}), 0, 1));
    const int32_t zeroTail[] = {1, 0};
    // A last term of 0 would mean 1 + 1/0, which has no value.
    EXPECT_FALSE(FractionSimple::FromContinuousFraction(zeroTail).IsValid());
    // 0.126 * 100 is 12.6, so rounding gives 13 and Floor gives 12.
    EXPECT_TRUE(Same(FractionSimple::FromFloatRounded(0.126, 100, Mode::Round), 13, 100));
    EXPECT_TRUE(Same(FractionSimple::FromFloatRounded(0.126, 100, Mode::Floor), 12, 100));
    // The sign of the requested denominator is dropped, and the result stays 2/4 so that the
    // denominator asked for is kept.
    EXPECT_TRUE(Same(FractionSimple::FromFloatRounded(0.5, -4, Mode::Ceiling), 2, 4));
    EXPECT_FALSE(FractionSimple::FromFloatRounded(1e10, 4, Mode::Round).IsValid());
    EXPECT_FALSE(FractionSimple::FromFloatRounded(std::nan(""), 4, Mode::Round).IsValid());
}

TEST(FractionSimpleTest, Arithmetic) {
    struct Case {
        FractionSimple result;
        int32_t num, den;
    };
    const FractionSimple bad = FractionSimple::invalid;
    // Equal denominators are kept, so 1/4 + 1/4 is 2/4. Different ones meet at the least common
    // multiple: 1/4 + 1/6 is 3/12 + 2/12. Products are reduced, as 6/12 becomes 1/2. Dividing by
    // the integer -1 leaves the sign in the denominator, giving 1/-2.
    const Case cases[] = {
        {FractionSimple(1, 4) + FractionSimple(1, 4), 2, 4},
        {FractionSimple(1, 4) + FractionSimple(1, 6), 5, 12},
        {FractionSimple(1, 4) - FractionSimple(1, 6), 1, 12},
        {FractionSimple(2, 3) * FractionSimple(3, 4), 1, 2},
        {FractionSimple(1, 2) / FractionSimple(-1, 4), -2, 1},
        {FractionSimple(1, 2) / FractionSimple(0, 4), 0, 0},
        {FractionSimple(1, 2) + 2, 5, 2},
        {FractionSimple(1, 2) - 1, -1, 2},
        {FractionSimple(2, 6) * 3, 1, 1},
        {FractionSimple(2, 6) / 2, 1, 6},
        {FractionSimple(1, 2) / -1, 1, -2},
        {FractionSimple(1, 2) / 0, 0, 0},
        {bad + FractionSimple(1, 2), 0, 0},
        {FractionSimple(1, 2) - bad, 0, 0},
        {bad * 3, 0, 0},
        {bad + 1, 0, 0},
        {FractionSimple(65536, 1) * FractionSimple(65536, 1), 0, 1}, // the product wraps
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        // The rows have no names, so the index identifies a failing one.
        EXPECT_TRUE(Same(cases[i].result, cases[i].num, cases[i].den)) << i;
    }
}

TEST(FractionSimpleTest, PropertiesAndForms) {
    // Normalized moves the sign to the numerator without cancelling, while Reduced on the next
    // line cancels the 2 and leaves the sign in the denominator.
    EXPECT_TRUE(Same(FractionSimple(6, -4).Normalized(), -6, 4));
    EXPECT_TRUE(Same(FractionSimple(6, -4).Reduced(), 3, -2));
    EXPECT_TRUE(Same(FractionSimple(7, 0).Reduced(), 0, 0));
    EXPECT_TRUE(Same(FractionSimple(7, 2).Decimal(), 1, 2));
    // The fractional part is measured upward from the floor: -1/2 is -1 + 1/2.
    EXPECT_TRUE(Same(FractionSimple(-1, 2).Decimal(), 1, 2));
    EXPECT_TRUE(Same(FractionSimple(7, 0).Decimal(), 0, 0));
    EXPECT_TRUE(Same(FractionSimple(2, 3).Inversed(), 3, 2));
    EXPECT_EQ(FractionSimple(7, 2).DecimalDouble(), 0.5);
    EXPECT_EQ(FractionSimple(3, 4).Float(), 0.75f);
    EXPECT_EQ(static_cast<double>(FractionSimple(3, 4)), 0.75);
    // The division is done in floating point, so a zero denominator gives infinity and no
    // exception.
    EXPECT_TRUE(std::isinf(FractionSimple(1, 0).Double()));
    EXPECT_EQ(FractionSimple(-2, 2).Ceiling(), 0);
    EXPECT_EQ(FractionSimple(1, 2).Rounded(), 1);
    EXPECT_EQ(FractionSimple(-3, 4).Rounded(), 0);
    EXPECT_EQ(FractionSimple::invalid.Rounded(), 0);
    EXPECT_EQ(FractionSimple::invalid.Ceiling(), 0);
    EXPECT_EQ(FractionSimple(-2147483647 - 1, -1).Rounded(), -2147483647 - 1); // wraps, does not trap
    // 0/0 counts as zero although it is also the invalid value, so IsZero alone does not show that
    // a fraction is usable.
    EXPECT_TRUE(FractionSimple(0, 0).IsZero());
    EXPECT_EQ(FractionSimple(6, 4).ToArray(), (std::vector<int32_t>{6, 4}));
    EXPECT_EQ(FractionSimple(6, 4).ToString(), "6/4");
    EXPECT_EQ(FractionSimple::invalid.ToString(), "Invalid");
    // The mixed form keeps its fraction part positive, so "-1 1/2" stands for -1 + 1/2.
    const Fraction mixed = FractionSimple(-1, 2);
    EXPECT_EQ(mixed.ToString(), "-1 1/2");
}

TEST(FractionSimpleTest, ComparisonAndEquality) {
    const FractionSimple half(1, 2), quarter(1, 4), bad = FractionSimple::invalid;
    EXPECT_TRUE(quarter < half);
    EXPECT_TRUE(half >= FractionSimple(2, 4));
    EXPECT_TRUE(half == FractionSimple(2, 4));
    EXPECT_EQ(half.CompareTo(quarter), 1);
    // CompareTo has to return an order and puts the invalid value above a valid one. The operators
    // instead answer false when a side is invalid, so == and != are both false below.
    EXPECT_EQ(bad.CompareTo(half), 1);
    EXPECT_EQ(half.CompareTo(bad), -1);
    EXPECT_FALSE(bad == bad);
    EXPECT_FALSE(bad != bad);
    EXPECT_FALSE(half < bad);
    // Two invalid values are not Equals here, unlike in Fraction.
    EXPECT_FALSE(bad.Equals(bad));
    EXPECT_TRUE(half.Equals(FractionSimple(2, 4)));
    EXPECT_EQ(half.GetHashCode(), FractionSimple(2, 4).GetHashCode());
    // The hash must agree with Equals, so neither a common factor nor a pair of minus signs may
    // change it.
    EXPECT_EQ(half.GetHashCode(), FractionSimple(-2, -4).GetHashCode());
    // With an invalid argument the order matters: in both calls the second argument comes back.
    EXPECT_TRUE(Same(FractionSimple::Max(half, bad), 0, 0));
    EXPECT_TRUE(Same(FractionSimple::Max(bad, half), 1, 2));
    EXPECT_TRUE(Same(FractionSimple::Min(half, quarter), 1, 4));
    // The cross products are 32-bit and wrap: 50000/1 compares below 1/50000.
    EXPECT_EQ(FractionSimple(50000, 1).CompareTo(FractionSimple(1, 50000)), -1);
}
