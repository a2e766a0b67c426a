/*
 * Checks how EaseUtility turns a time and a duration into eased progress for its numbered kinds,
 * with or without a sub-range of the curve. The plain form is run across the kinds at the ends and
 * at a quarter of the duration. The sub-range form is then held against it, since it either
 * rescales a part of the plain curve or falls back to the whole. NaN input is passed through both
 * forms to show that the calls return.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "data/chart/EaseUtility.h"

using ORVANE::Utils::EaseUtility;
using Ease = EaseUtility::Ease;

namespace {

Ease Kind(int k) {
    return static_cast<Ease>(k);
}

} // namespace

TEST(EaseUtilityTest, ConstantsAreTheThirtyTwoBitValues) {
    EXPECT_EQ(EaseUtility::C2, 2.5949094f);
    EXPECT_EQ(EaseUtility::C3, 2.70158f);
    EXPECT_EQ(EaseUtility::C4, 2.0943952f);
    EXPECT_EQ(EaseUtility::C5, 1.3962634f);
    EXPECT_EQ((EaseUtility::C2 + 1) * 2, 7.189819f);
}

TEST(EaseUtilityTest, EveryKindIsZeroBeforeAndOneAfter) {
    // The loop goes one past each end of the kinds 0 to 30, so -1 and 31 stand for unknown values.
    // Outside the duration the result must be exact; at its two ends the check leaves room for
    // rounding in the curve formulas.
    for (int k = -1; k <= 31; ++k) {
        EXPECT_EQ(EaseUtility::Evaluate(Kind(k), -1, 2), 0) << k;
        EXPECT_EQ(EaseUtility::Evaluate(Kind(k), 3, 2), 1) << k;
        EXPECT_NEAR(EaseUtility::Evaluate(Kind(k), 0, 2), 0, 1e-6) << k;
        EXPECT_NEAR(EaseUtility::Evaluate(Kind(k), 2, 2), 1, 1e-6) << k;
    }
}

TEST(EaseUtilityTest, CurvesAtAQuarterMatchTheirFormulas) {
    // t = 0.25 (time 0.5 of 2), worked out from the formulas of each kind.
    const float expected[31] = {
        0.25f,        0.07612047f,  0.38268343f, 0.14644661f,  0.0625f,     0.4375f,       0.125f,        0.015625f,
        0.578125f,    0.0625f,      0.00390625f, 0.68359375f,  0.03125f,    0.0009765625f, 0.7626953f,    0.015625f,
        0.005524272f, 0.8232233f,   0.015625f,   0.031754163f, 0.6614378f,  0.0669873f,    -0.005524272f, 0.91161165f,
        0.011969444f, -0.06413656f, 0.81740969f, -0.09968183f, 0.02734375f, 0.47265625f,   0.1171875f};
    // The array index is the kind's number, so renumbering Ease breaks this table. At index 4, for
    // example, 0.0625 is 0.25 squared.
    for (int k = 0; k <= 30; ++k) {
        EXPECT_NEAR(EaseUtility::Evaluate(Kind(k), 0.5f, 2), expected[k], 2e-6) << k;
    }
}

TEST(EaseUtilityTest, SplitCurvesTakeTheSecondBranchAtOneHalf) {
    EXPECT_EQ(EaseUtility::Evaluate(Ease::InOutQuad, 0.5f, 1), 0.5f);
    // 0.5 lies past 1/2.75, so the second bounce applies: 7.5625 x (0.5 - 1.5/2.75)^2 + 0.75 =
    // 0.765625.
    EXPECT_NEAR(EaseUtility::Evaluate(Ease::OutBounce, 0.5f, 1), 0.765625f, 1e-6);
    EXPECT_FLOAT_EQ(EaseUtility::Evaluate(Ease::OutBounce, 1, 1), 1);
    EXPECT_NEAR(EaseUtility::EaseOutBounce(0.5f), 0.765625f, 1e-6);
}

TEST(EaseUtilityTest, UnknownKindsAreLinear) {
    EXPECT_EQ(EaseUtility::Evaluate(Kind(31), 0.3f, 1), 0.3f);
    EXPECT_EQ(EaseUtility::Evaluate(Kind(-1), 0.3f, 1), 0.3f);
}

TEST(EaseUtilityTest, SubRangeStretchesThePartOfTheCurve) {
    EXPECT_EQ(EaseUtility::Evaluate(Ease::InQuad, 0, 1, 0.5f, 1), 0);
    EXPECT_EQ(EaseUtility::Evaluate(Ease::InQuad, 1, 1, 0.5f, 1), 1);
    // Progress 0.5 within 0.5..1 is the curve position 0.75, which squares to 0.5625. Subtracting
    // the value at the start, 0.25, and dividing by the span of 0.75 stretches the part to run
    // from 0 to 1.
    EXPECT_NEAR(EaseUtility::Evaluate(Ease::InQuad, 0.5f, 1, 0.5f, 1), (0.5625f - 0.25f) / 0.75f, 1e-6);
    EXPECT_NEAR(EaseUtility::Evaluate(Ease::InQuad, 0.5f, 1, 0.5f, 1), 0.41666f, 1e-5);
}

TEST(EaseUtilityTest, SubRangeFallsBackToThePlainCurve) {
    struct Case {
        float start, end;
    };
    // These ranges reach outside 0..1, run backwards, cover the whole curve, or are empty. The
    // empty one has no span to divide by.
    for (const Case c : {Case{-0.5f, 2}, Case{0.8f, 0.2f}, Case{0, 1}, Case{0.3f, 0.3f}}) {
        EXPECT_EQ(EaseUtility::Evaluate(Ease::InCubic, 0.6f, 2, c.start, c.end),
                  EaseUtility::Evaluate(Ease::InCubic, 0.6f, 2))
            << c.start << " " << c.end;
    }
    // Linear ignores the range; a duration of 0 or less gives 0.
    EXPECT_EQ(EaseUtility::Evaluate(Ease::Linear, 0.5f, 1, 0.5f, 0.75f), 0.5f);
    EXPECT_EQ(EaseUtility::Evaluate(Ease::InQuad, 0.5f, 0, 0.5f, 0.75f), 0);
    EXPECT_EQ(EaseUtility::Evaluate(Ease::InQuad, 0.5f, -1, 0.5f, 0.75f), 0);
}

TEST(EaseUtilityTest, FlatSubRangeMovesLinearly) {
    // Both ends lie past the curve's end, where it stays at 1: no eased progress exists.
    EXPECT_EQ(EaseUtility::Evaluate(Ease::InQuad, 0.25f, 1, 1.5f, 2), 0.25f);
    // Progress 3/2 is capped at 1 on this linear path too.
    EXPECT_EQ(EaseUtility::Evaluate(Ease::InQuad, 3, 2, 1.5f, 2), 1);
}

TEST(EaseUtilityTest, NotANumberReturnsWithoutLooping) {
    for (int k = 0; k <= 30; ++k) {
        (void)EaseUtility::Evaluate(Kind(k), NAN, 1);
        (void)EaseUtility::Evaluate(Kind(k), 0.5f, 1, NAN, 0.5f);
    }
    EXPECT_TRUE(std::isnan(EaseUtility::Evaluate(Ease::InQuad, NAN, 1)));
}
