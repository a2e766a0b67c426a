/*
 * Pins down the numeric rules of the math helpers where they are easy to get wrong: halves,
 * out-of-range and NaN input, negative time, wrapped angles and equal endpoints. Outside the
 * SmoothDamp tests, each check stands alone with a fixed result. SmoothDamp carries its velocity
 * from call to call through a reference, and its form without a time step depends on the shared
 * frame clock.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <memory>

#include "engine/math/Mathf.h"
#include "engine/time/Time.h"

namespace Engine {
namespace {

TEST(MathfTest, ApproximatelyUsesARelativeToleranceWithATinyFloor) {
    struct Case {
        float a, b;
        bool expected;
    };
    // The allowed gap grows with the values: 0.5 passes at 1000000, yet 0.001 fails at 100. Near 0
    // a relative limit would shrink to nothing, so a tiny floor lets 1e-44 match 0 while 1e-40
    // does not.
    const Case cases[] = {
        {1.0f, 1.0f + 1e-7f, true}, {1.0f, 1.00001f, false},    {0.0f, 0.0f, true},
        {0.0f, 1e-44f, true},       {0.0f, 1e-40f, false},      {1000000.0f, 1000000.5f, true},
        {100.0f, 100.001f, false},  {-5.0f, -5.0000001f, true}, {-1.0f, 1.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " vs " << c.b);
        EXPECT_EQ(Mathf::Approximately(c.a, c.b), c.expected);
    }
    // The smallest positive float, a subnormal, not the gap between 1 and the next float.
    EXPECT_EQ(Mathf::Epsilon, 1.401298e-45f);
}

TEST(MathfTest, RoundGoesToEvenOnHalves) {
    struct Case {
        float in;
        float rounded;
        int roundedInt;
    };
    // Ties go to the even neighbour, so 2.5 gives 2 but 3.5 gives 4. The last row is the largest
    // float with a fractional part.
    const Case cases[] = {
        {0.5f, 0.0f, 0},
        {1.5f, 2.0f, 2},
        {2.5f, 2.0f, 2},
        {3.5f, 4.0f, 4},
        {-0.5f, -0.0f, 0},
        {-1.5f, -2.0f, -2},
        {-2.5f, -2.0f, -2},
        {2.4f, 2.0f, 2},
        {2.6f, 3.0f, 3},
        {-2.6f, -3.0f, -3},
        {8388607.5f, 8388608.0f, 8388608},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(Mathf::Round(c.in), c.rounded);
        EXPECT_EQ(Mathf::RoundToInt(c.in), c.roundedInt);
    }
}

TEST(MathfTest, IntConversionsGiveIntMinOutOfRange) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = Mathf::Infinity;
    struct Case {
        float in;
        int round, floor, ceil;
    };
    // A plain cast to int is undefined for NaN, infinity and values out of range, so the result is
    // fixed at INT_MIN. As -2^31 gives INT_MIN too, that value alone does not prove a failed
    // conversion.
    const Case cases[] = {
        {-0.5f, 0, -1, 0},
        {0.1f, 0, 0, 1},
        {3e9f, INT_MIN, INT_MIN, INT_MIN},
        {-3e9f, INT_MIN, INT_MIN, INT_MIN},
        {nan, INT_MIN, INT_MIN, INT_MIN},
        {inf, INT_MIN, INT_MIN, INT_MIN},
        {-inf, INT_MIN, INT_MIN, INT_MIN},
        {2147483520.0f, 2147483520, 2147483520, 2147483520}, // largest float below 2^31
        {2147483648.0f, INT_MIN, INT_MIN, INT_MIN},
        {-2147483648.0f, INT_MIN, INT_MIN, INT_MIN}, // in range: really INT_MIN
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(Mathf::RoundToInt(c.in), c.round);
        EXPECT_EQ(Mathf::FloorToInt(c.in), c.floor);
        EXPECT_EQ(Mathf::CeilToInt(c.in), c.ceil);
    }
}

TEST(MathfTest, RepeatPingPongAndAngles) {
    EXPECT_FLOAT_EQ(Mathf::Repeat(5.5f, 2.0f), 1.5f);
    // The result lies from 0 up to but not including the length, where a plain remainder would
    // keep the minus sign.
    EXPECT_FLOAT_EQ(Mathf::Repeat(-0.5f, 2.0f), 1.5f);
    EXPECT_FLOAT_EQ(Mathf::Repeat(4.0f, 2.0f), 0.0f);
    EXPECT_FLOAT_EQ(Mathf::PingPong(0.5f, 2.0f), 0.5f);
    EXPECT_FLOAT_EQ(Mathf::PingPong(2.0f, 2.0f), 2.0f);
    EXPECT_FLOAT_EQ(Mathf::PingPong(3.0f, 2.0f), 1.0f);
    // A full cycle is 4 long, so 5 leaves 1 on the way up; 3 is on the way down, at 4 - 3 = 1.
    EXPECT_FLOAT_EQ(Mathf::PingPong(5.0f, 2.0f), 1.0f);
    EXPECT_FLOAT_EQ(Mathf::PingPong(-1.0f, 2.0f), 1.0f);
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(1080.0f, 90.0f), 90.0f);
    // Takes the shorter way round: 340 degrees forward becomes 20 back.
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(10.0f, 350.0f), -20.0f);
    // Half of the 20 degree turn is added to 350; the result is not wrapped to 0.
    EXPECT_FLOAT_EQ(Mathf::LerpAngle(350.0f, 10.0f, 0.5f), 360.0f);
    EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(350.0f, 10.0f, 5.0f), 355.0f);
}

TEST(MathfTest, SignClampAndLerps) {
    EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-2.0f), -1.0f);
    EXPECT_EQ(Mathf::Clamp(5, 0, 3), 3);
    EXPECT_EQ(Mathf::Clamp(-1.0f, 0.0f, 3.0f), 0.0f);
    EXPECT_EQ(Mathf::Clamp01(1.5f), 1.0f);
    EXPECT_FLOAT_EQ(Mathf::Lerp(10.0f, 20.0f, 2.0f), 20.0f);
    EXPECT_FLOAT_EQ(Mathf::LerpUnclamped(10.0f, 20.0f, 2.0f), 30.0f);
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(10.0f, 20.0f, 15.0f), 0.5f);
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(10.0f, 20.0f, 25.0f), 1.0f);
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(5.0f, 5.0f, 3.0f), 0.0f);
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(0.0f, 10.0f, 3.0f), 3.0f);
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(0.0f, 1.0f, 3.0f), 1.0f);
    EXPECT_FLOAT_EQ(Mathf::SmoothStep(0.0f, 1.0f, 0.25f), 0.15625f);
    EXPECT_FLOAT_EQ(Mathf::SmoothStep(0.0f, 1.0f, 0.5f), 0.5f);
    EXPECT_FLOAT_EQ(Mathf::Log(8.0f, 2.0f), 3.0f);
}

TEST(MathfTest, SmoothDampApproachesWithoutOvershoot) {
    float velocity = 0.0f;
    // velocity is both read and written, so the loop below must pass the same variable to continue
    // the motion.
    float value = Mathf::SmoothDamp(0.0f, 10.0f, velocity, 1.0f, Mathf::Infinity, 0.1f);
    EXPECT_NEAR(value, 0.172636f, 1e-5f);
    EXPECT_NEAR(velocity, 3.275788f, 1e-5f);
    for (int i = 0; i < 200; ++i) {
        value = Mathf::SmoothDamp(value, 10.0f, velocity, 1.0f, Mathf::Infinity, 0.1f);
        EXPECT_LE(value, 10.0f);
    }
    EXPECT_NEAR(value, 10.0f, 1e-3f);
    velocity = 0.0f;
    // The cap of 5 per second allows at most 5 * 0.1 = 0.5 in this step.
    EXPECT_LE(Mathf::SmoothDamp(0.0f, 100.0f, velocity, 0.1f, 5.0f, 0.1f), 0.5f + 1e-5f); // speed capped
}

TEST(MathfTest, SmoothDampStepsByTheFrameDeltaTime) {
    auto clock = std::make_shared<ManualClock>();
    Time::SetClock(clock);
    // The clock has to move before AdvanceFrame, which makes the step a frame delta of 0.1; the
    // short call then matches the explicit 0.1 step of the test above.
    clock->Advance(0.1);
    Time::AdvanceFrame();
    float velocity = 0.0f;
    EXPECT_NEAR(Mathf::SmoothDamp(0.0f, 10.0f, velocity, 1.0f), 0.172636f, 1e-4f);
}

TEST(MathfTest, PowersOfTwo) {
    EXPECT_TRUE(Mathf::IsPowerOfTwo(1));
    EXPECT_TRUE(Mathf::IsPowerOfTwo(64));
    EXPECT_FALSE(Mathf::IsPowerOfTwo(6));
    EXPECT_FALSE(Mathf::IsPowerOfTwo(INT_MIN + 1));
    EXPECT_EQ(Mathf::NextPowerOfTwo(5), 8);
    EXPECT_EQ(Mathf::NextPowerOfTwo(8), 8);
    EXPECT_EQ(Mathf::NextPowerOfTwo(1), 1);
    EXPECT_EQ(Mathf::NextPowerOfTwo(0), 0);
    EXPECT_EQ(Mathf::ClosestPowerOfTwo(5), 4);
    EXPECT_EQ(Mathf::ClosestPowerOfTwo(7), 8);
    // 6 is equally far from 4 and 8; the tie goes up.
    EXPECT_EQ(Mathf::ClosestPowerOfTwo(6), 8);
}

TEST(MathfTest, GammaAndLinearSpaceAreInverse) {
    EXPECT_NEAR(Mathf::GammaToLinearSpace(0.5f), 0.2140411f, 1e-6f);
    // 0.04 lies on the straight part of the curve near black, which divides by 12.92; 0.5 lies on
    // the power part.
    EXPECT_NEAR(Mathf::GammaToLinearSpace(0.04f), 0.04f / 12.92f, 1e-7f);
    EXPECT_NEAR(Mathf::LinearToGammaSpace(0.2140411f), 0.5f, 1e-6f);
    EXPECT_NEAR(Mathf::LinearToGammaSpace(1.0f), 1.0f, 1e-6f);
}

} // namespace
} // namespace Engine
