/*
 * Checks EaseEvaluate against fixed sample points and against the ends that the curves share. The
 * parameterised test runs once for each row of the table below, while the second test walks the
 * kinds by number. Both use the same fixture, but only the parameterised one has a parameter, so
 * GetParam must not be called in the other.
 */
#include "engine/tween/Ease.h"

#include <gtest/gtest.h>

namespace Engine {
namespace {

struct EaseCase {
    Ease ease;
    float t;
    float expected;
};

class EaseTest : public ::testing::TestWithParam<EaseCase> {};

// The expected values are rounded decimals, hence the tolerance. The kind is printed as its
// number, which identifies the failing row.
TEST_P(EaseTest, MatchesTheStandardCurve) {
    const EaseCase& c = GetParam();
    EXPECT_NEAR(EaseEvaluate(c.ease, c.t), c.expected, 1e-5f) << static_cast<int>(c.ease) << " at " << c.t;
}

// Rows follow from the curve formulas: InOutQuad at 0.25 is 2 * 0.25^2 = 0.125, and InBounce at
// 0.5 is 1 - OutBounce(0.5) = 1 - 0.765625 = 0.234375. InExpo at 0 has its own row because 2^(10t
// - 10) alone would give about 0.001 there, not 0.
INSTANTIATE_TEST_SUITE_P(
    Points, EaseTest,
    ::testing::Values(EaseCase{Ease::Linear, 0.25f, 0.25f}, EaseCase{Ease::InSine, 0.5f, 0.29289322f},
                      EaseCase{Ease::OutSine, 0.5f, 0.70710678f}, EaseCase{Ease::InOutSine, 0.25f, 0.14644661f},
                      EaseCase{Ease::InQuad, 0.5f, 0.25f}, EaseCase{Ease::OutQuad, 0.5f, 0.75f},
                      EaseCase{Ease::InOutQuad, 0.25f, 0.125f}, EaseCase{Ease::InOutQuad, 0.5f, 0.5f},
                      EaseCase{Ease::InCubic, 0.5f, 0.125f}, EaseCase{Ease::OutCubic, 0.5f, 0.875f},
                      EaseCase{Ease::InOutCubic, 0.25f, 0.0625f}, EaseCase{Ease::InQuart, 0.5f, 0.0625f},
                      EaseCase{Ease::OutQuart, 0.5f, 0.9375f}, EaseCase{Ease::InOutQuart, 0.75f, 0.96875f},
                      EaseCase{Ease::InQuint, 0.5f, 0.03125f}, EaseCase{Ease::OutQuint, 0.5f, 0.96875f},
                      EaseCase{Ease::InOutQuint, 0.25f, 0.015625f}, EaseCase{Ease::InExpo, 0.5f, 0.03125f},
                      EaseCase{Ease::InExpo, 0.0f, 0.0f}, EaseCase{Ease::OutExpo, 0.5f, 0.96875f},
                      EaseCase{Ease::InOutExpo, 0.25f, 0.015625f}, EaseCase{Ease::InCirc, 0.5f, 0.1339746f},
                      EaseCase{Ease::OutCirc, 0.5f, 0.8660254f}, EaseCase{Ease::InOutCirc, 0.25f, 0.0669873f},
                      EaseCase{Ease::InElastic, 0.5f, -0.015625f}, EaseCase{Ease::OutElastic, 0.5f, 1.015625f},
                      EaseCase{Ease::InOutElastic, 0.25f, 0.0119694f}, EaseCase{Ease::InBack, 0.5f, -0.0876975f},
                      EaseCase{Ease::OutBack, 0.5f, 1.0876975f}, EaseCase{Ease::InOutBack, 0.25f, -0.0996818f},
                      EaseCase{Ease::InBounce, 0.5f, 0.234375f}, EaseCase{Ease::OutBounce, 0.5f, 0.765625f},
                      EaseCase{Ease::OutBounce, 1.0f, 1.0f}, EaseCase{Ease::InOutBounce, 0.25f, 0.1171875f},
                      // Outside 0..1 every kind holds its end; a number naming no kind is linear.
                      EaseCase{Ease::OutElastic, -1.0f, 0.0f}, EaseCase{Ease::InOutBack, 2.0f, 1.0f},
                      EaseCase{static_cast<Ease>(31), 0.3f, 0.3f}, EaseCase{static_cast<Ease>(-1), 0.3f, 0.3f}));

// Kinds are numbered 0 to 30. A new kind 31 needs a higher bound here, and the table row that
// expects 31 to be linear must change too.
TEST_F(EaseTest, EveryKindStartsAtZeroAndEndsAtOne) {
    for (int kind = 0; kind <= 30; ++kind) {
        EXPECT_NEAR(EaseEvaluate(static_cast<Ease>(kind), 0.0f), 0.0f, 1e-6f) << kind;
        EXPECT_NEAR(EaseEvaluate(static_cast<Ease>(kind), 1.0f), 1.0f, 1e-6f) << kind;
    }
}

} // namespace
} // namespace Engine
