/*
 * Pins down the numeric edge cases of MathUtil: rounding, clamping, interpolation, counter
 * differences and fast trigonometry. The calls share no state, so each expectation stands alone.
 * Exact comparison is used where the result must be precise, and a tolerance where the function
 * approximates. NaN gets its own checks because its treatment differs: rounding gives 0, Saturate
 * passes it on, and exponential interpolation throws.
 */
#include "common/utils/MathUtil.h"

#include "common/utils/ArithmeticException.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <numbers>

using Tolvex::Common::Utils::ArithmeticException;
using Tolvex::Common::Utils::MathUtil;
using Mode = MathUtil::RoundingMode;

namespace {
const double kNaN = std::numeric_limits<double>::quiet_NaN();
}

TEST(MathUtilTest, RoundToIntModes) {
    struct Case {
        double value;
        Mode mode;
        int expected;
    };
    // Round sends ties to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. 0.49999999999999994
    // is the largest double below one half; adding 0.5 and flooring would wrongly give 1. Values
    // beyond the int range saturate at its ends, and both NaN and an unknown mode give 0.
    const Case cases[] = {
        {2.5, Mode::Round, 2},
        {3.5, Mode::Round, 4},
        {-2.5, Mode::Round, -2},
        {-3.5, Mode::Round, -4},
        {2.4, Mode::Round, 2},
        {2.6, Mode::Round, 3},
        {-2.6, Mode::Round, -3},
        {0.5, Mode::Round, 0},
        {-0.5, Mode::Floor, -1},
        {0.1, Mode::Ceiling, 1},
        {-0.1, Mode::Ceiling, 0},
        {7.9, Mode::Floor, 7},
        {0.49999999999999994, Mode::Round, 0},
        {-0.49999999999999994, Mode::Round, 0},
        {2147483647.4, Mode::Round, 2147483647},
        {-2147483648.0, Mode::Round, -2147483648},
        {1e12, Mode::Round, 2147483647},
        {-1e12, Mode::Floor, -2147483647 - 1},
        {kNaN, Mode::Round, 0},
        {2.5, static_cast<Mode>(3), 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MathUtil::RoundToInt(c.value, c.mode), c.expected) << c.value << " mode " << static_cast<int>(c.mode);
    }
    EXPECT_EQ(MathUtil::RoundToInt(2.5), 2);
    // The float arguments select a separate overload, which must follow the same tie and mode
    // rules.
    EXPECT_EQ(MathUtil::RoundToInt(2.5f), 2);
    EXPECT_EQ(MathUtil::RoundToInt(3.5f), 4);
    EXPECT_EQ(MathUtil::RoundToInt(-1.5f, Mode::Floor), -2);
    EXPECT_EQ(MathUtil::RoundToInt(1.2f, Mode::Ceiling), 2);
    EXPECT_EQ(MathUtil::RoundToInt(1.5f, static_cast<Mode>(7)), 0);
}

TEST(MathUtilTest, GreatestCommonDivisor) {
    EXPECT_EQ(MathUtil::GCD(-12, 18), 6);
    EXPECT_EQ(MathUtil::GCD(0, -7), 7);
    EXPECT_EQ(MathUtil::GCD(0, 0), 0);
    EXPECT_EQ(MathUtil::GCD(17, 5), 1);
    const int min = std::numeric_limits<int>::min();
    // The magnitude of the smallest int is 2^31, which an int can't hold, so the calculation must
    // not simply negate it.
    EXPECT_EQ(MathUtil::GCD(min, 6), 2);
    EXPECT_EQ(MathUtil::GCD(min, -1), 1);
    // The true answer, 2^31, has no int representation and comes back as the negative minimum, so
    // a caller can't assume a non-negative result.
    EXPECT_EQ(MathUtil::GCD(min, 0), min);
}

TEST(MathUtilTest, ClampsAndInterpolation) {
    // With the bounds reversed the lower one wins: 5 is below 10, so 10 is returned without regard
    // to the maximum of 0.
    EXPECT_EQ(MathUtil::Clamp(5, 10, 0), 10);
    EXPECT_EQ(MathUtil::Clamp(int64_t{-5}, int64_t{0}, int64_t{3}), 0);
    EXPECT_EQ(MathUtil::Clamp(2.5f, 0.0f, 1.0f), 1.0f);
    EXPECT_TRUE(std::isnan(MathUtil::Saturate(std::numeric_limits<float>::quiet_NaN())));
    EXPECT_EQ(MathUtil::Saturate(-1.0), 0);
    EXPECT_EQ(MathUtil::Saturate(2.0f), 1);
    // The factor 1.5 is limited to 1 here and gives 20; the unclamped form gives 10 + 10 * 1.5 =
    // 25.
    EXPECT_EQ(MathUtil::Lerp(10, 20, 1.5), 20);
    EXPECT_EQ(MathUtil::LerpUnclamped(10, 20, 1.5), 25);
    EXPECT_EQ(MathUtil::InverseLerp(10, 20, 15), 0.5);
    EXPECT_EQ(MathUtil::InverseLerp(10, 10, 15), 1); // +infinity clamps to 1
    EXPECT_EQ(MathUtil::InverseLerpUnclamped(10.0f, 20.0f, 30.0f), 2.0f);
    EXPECT_EQ(MathUtil::LinearMap(0.0f, 10.0f, 100.0f, 200.0f, 5.0f), 150.0f);
    // 50 lies at ratio 5 of the source range, which is clamped to 1 and so maps to the upper
    // target bound.
    EXPECT_EQ(MathUtil::LinearMap(0.0, 10.0, 100.0, 200.0, 50.0), 200.0);
    // The edge comes first and belongs to the upper side, so a value equal to it gives 1. A
    // comparison with NaN is false, which gives 0.
    EXPECT_EQ(MathUtil::Step(1, 1), 1);
    EXPECT_EQ(MathUtil::Step(1, 0.5f), 0);
    EXPECT_EQ(MathUtil::Step(std::numeric_limits<float>::quiet_NaN(), 1), 0);
}

TEST(MathUtilTest, OffsetBetweenWrappingCounters) {
    // The unsigned difference wraps and is then read as signed: 1 - 4294967295 is 2 modulo 2^32,
    // so a counter that rolled over still shows a small step forward.
    EXPECT_EQ(MathUtil::OffsetBetween(4294967295u, 1u), 2);
    EXPECT_EQ(MathUtil::OffsetBetween(5u, 3u), -2);
    EXPECT_EQ(MathUtil::OffsetBetween(uint64_t{3}, uint64_t{5}), 2);
    EXPECT_EQ(MathUtil::OffsetBetween(std::numeric_limits<uint64_t>::max(), uint64_t{0}), 1);
}

TEST(MathUtilTest, ExponentialInterpolation) {
    // Interpolation is linear in the logarithm, so halfway between 1 and 100 is their geometric
    // mean, 10. Two negative ends mirror this, and ends of opposite sign meet at 0 halfway.
    EXPECT_NEAR(MathUtil::LerpExpUnclamped(1.0, 100.0, 0.5), 10.0, 1e-12);
    EXPECT_NEAR(MathUtil::LerpExpUnclamped(-1.0, -100.0, 0.5), -10.0, 1e-12);
    EXPECT_EQ(MathUtil::LerpExpUnclamped(-1.0, 100.0, 0.5), 0.0);
    EXPECT_NEAR(MathUtil::LerpExp(2.0f, 8.0f, 0.5f), 4.0f, 1e-5f);
    EXPECT_NEAR(MathUtil::LerpExp(2.0, 8.0, 3.0), 8.0, 1e-12);
    EXPECT_EQ(MathUtil::LerpExp(0.0, -5.0, 0.0), -0.0); // sign -1, magnitude exp(-inf) = 0
    EXPECT_THROW(MathUtil::LerpExp(kNaN, 1.0, 0.5), ArithmeticException);
    EXPECT_THROW(MathUtil::LerpExpUnclamped(1.0f, std::numeric_limits<float>::quiet_NaN(), 0.5f), ArithmeticException);
}

TEST(MathUtilTest, FastSineAndCosineStayWithinTheirErrorBound) {
    float worst = 0;
    for (double x = -50; x <= 50; x += 0.0005) {
        // Both sides receive the same rounded float, so the error from narrowing x isn't counted
        // against the approximation.
        const float fx = static_cast<float>(x);
        worst = std::max(worst, std::abs(MathUtil::FastSin(fx) - std::sin(fx)));
        worst = std::max(worst, std::abs(MathUtil::FastCos(fx) - std::cos(fx)));
    }
    EXPECT_LT(worst, 0.0011f);
}

TEST(MathUtilTest, FastTrigonometryValues) {
    const float pi = std::numbers::pi_v<float>;
    EXPECT_NEAR(MathUtil::FastSin(pi / 2), 1, 1e-6);
    EXPECT_NEAR(MathUtil::FastSin(-pi / 2), -1, 1e-6);
    EXPECT_NEAR(MathUtil::FastCos(0), 1, 1e-6);
    EXPECT_NEAR(MathUtil::FastCos(pi), -1, 1e-6);
    // Compares the approximation with itself one full turn later, which tests the range reduction
    // apart from the curve's own error.
    EXPECT_NEAR(MathUtil::FastSin(0.7f + 2 * pi), MathUtil::FastSin(0.7f), 1e-5);
    EXPECT_NEAR(MathUtil::FastTan(pi / 4), 1, 2e-3);
    EXPECT_TRUE(std::isnan(MathUtil::FastSin(std::numeric_limits<float>::quiet_NaN())));
    EXPECT_TRUE(std::isnan(MathUtil::FastSin(std::numeric_limits<float>::infinity())));
    EXPECT_TRUE(std::isnan(MathUtil::FastCos(-std::numeric_limits<float>::infinity())));
}

TEST(MathUtilTest, FastArctangent) {
    EXPECT_FLOAT_EQ(MathUtil::FastAtanRaw(1), 0.78044615f);
    // The exact value is about 0.7853982. The result is pi/2 minus the raw value above (1.5707963
    // - 0.7804462), so at 1 the reciprocal form is already in use.
    EXPECT_FLOAT_EQ(MathUtil::FastAtan(1), 0.7903502f);
    EXPECT_FLOAT_EQ(MathUtil::FastAtan(-1), -0.7903502f);
    EXPECT_FLOAT_EQ(MathUtil::FastAtan(-2), -1.1085928f);
    EXPECT_NEAR(MathUtil::FastAtan(0.5f), std::atan(0.5f), 0.01f);
    const float pi = 3.1415927f;
    EXPECT_EQ(MathUtil::FastAtan2(0, 0), 0);
    EXPECT_FLOAT_EQ(MathUtil::FastAtan2(0, -1), pi);
    // The sign of a zero y is ignored, unlike std::atan2, which returns -pi for these arguments.
    EXPECT_FLOAT_EQ(MathUtil::FastAtan2(-0.0f, -1), pi);
    EXPECT_FLOAT_EQ(MathUtil::FastAtan2(1, 0), pi / 2);
    EXPECT_FLOAT_EQ(MathUtil::FastAtan2(-1, 0), -pi / 2);
    EXPECT_NEAR(MathUtil::FastAtan2(-1, -3), std::atan2(-1.0f, -3.0f), 0.01f);
}

TEST(MathUtilTest, AngleHelpers) {
    // Whole turns are added or removed until the angle falls in the turn that starts at the second
    // argument: 190 with a bound of -180 becomes -170.
    EXPECT_FLOAT_EQ(MathUtil::LowerBoundAngle(370, 0), 10);
    EXPECT_FLOAT_EQ(MathUtil::LowerBoundAngle(-90, 0), 270);
    EXPECT_FLOAT_EQ(MathUtil::LowerBoundAngle(190, -180), -170);
    // The ratio is sin(90) / sin(30) = 1 / 0.5 = 2. A second angle of 0 divides by zero and gives
    // infinity.
    EXPECT_FLOAT_EQ(MathUtil::RatioFromSinDegrees(90, 30), 2);
    EXPECT_FLOAT_EQ(MathUtil::RatioFromSinRadians(std::numbers::pi_v<float> / 2, std::numbers::pi_v<float> / 6), 2);
    EXPECT_TRUE(std::isinf(MathUtil::RatioFromSinDegrees(90, 0)));
}
