/*
 * Checks how animation curves are evaluated, wrapped in time and edited. Between keys the expected
 * values follow cubic Hermite interpolation; before the first key and after the last, the wrap
 * mode decides. The editing test applies its steps to one curve in sequence, so the expected
 * indices depend on the steps before them.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/core/Exceptions.h"
#include "engine/math/AnimationCurve.h"

namespace Engine {
namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();

TEST(AnimationCurveTest, EvaluatesCubicHermiteBetweenKeys) {
    // Tangents are slopes per unit time; the segment is 2 long, so m0 = 2 and m1 = 6.
    AnimationCurve curve{Keyframe(0, 0, 0, 1), Keyframe(2, 4, 3, 0)};
    struct Case {
        float t, expected;
    };
    // At t = 1 the segment is half done: 0.125 * 2 + 0.5 * 4 - 0.125 * 6 = 1.5.
    const Case cases[] = {{0.0f, 0.0f}, {1.0f, 1.5f}, {1.5f, 2.625f}, {2.0f, 4.0f}};
    for (const Case& c : cases) {
        EXPECT_NEAR(curve.Evaluate(c.t), c.expected, 1e-5f) << c.t;
    }

    // Keys given without tangents act as slope 0: a quarter of the way along, the blend is
    // 0.15625, and times 4 that is 0.625.
    AnimationCurve flat{Keyframe(0, 0), Keyframe(2, 4)};
    EXPECT_NEAR(flat.Evaluate(0.5f), 0.625f, 1e-6f);
    EXPECT_NEAR(flat.Evaluate(1.0f), 2.0f, 1e-6f);
}

TEST(AnimationCurveTest, ClampsOutsideTheKeysByDefault) {
    AnimationCurve curve = AnimationCurve::Linear(1, 10, 3, 30);
    EXPECT_FLOAT_EQ(curve.Evaluate(0.0f), 10.0f);
    EXPECT_FLOAT_EQ(curve.Evaluate(-100.0f), 10.0f);
    EXPECT_FLOAT_EQ(curve.Evaluate(5.0f), 30.0f);
    EXPECT_NEAR(curve.Evaluate(1.6f), 16.0f, 1e-5f);
    EXPECT_EQ(curve.preWrapMode(), WrapMode::ClampForever);
}

TEST(AnimationCurveTest, InfiniteTangentHoldsTheLeftValue) {
    // The step works from either side: the first segment has an infinite out-tangent on its left
    // key, the second an infinite in-tangent on its right key.
    AnimationCurve curve{Keyframe(0, 1, 0, kInf), Keyframe(1, 5, 0, 0), Keyframe(2, 7, kInf, 0)};
    EXPECT_FLOAT_EQ(curve.Evaluate(0.5f), 1.0f);
    EXPECT_FLOAT_EQ(curve.Evaluate(0.999f), 1.0f);
    EXPECT_FLOAT_EQ(curve.Evaluate(1.0f), 5.0f);
    EXPECT_FLOAT_EQ(curve.Evaluate(1.5f), 5.0f); // right key's infinite in-tangent
    EXPECT_FLOAT_EQ(curve.Evaluate(2.0f), 7.0f);
}

TEST(AnimationCurveTest, LoopAndPingPongWrapTime) {
    AnimationCurve curve = AnimationCurve::Linear(0, 0, 2, 4);
    curve.SetPostWrapMode(WrapMode::Loop);
    curve.SetPreWrapMode(WrapMode::Loop);
    // The curve is 2 long with slope 2: time 3 loops to 1, giving 2, and -0.5 loops to 1.5, giving
    // 3.
    EXPECT_NEAR(curve.Evaluate(3.0f), 2.0f, 1e-5f);
    EXPECT_NEAR(curve.Evaluate(-0.5f), 3.0f, 1e-5f);
    curve.SetPostWrapMode(WrapMode::PingPong);
    EXPECT_NEAR(curve.Evaluate(3.0f), 2.0f, 1e-5f);
    // Time 3.5 is 1.5 into the way back, so it reads the curve at 0.5, giving 1.
    EXPECT_NEAR(curve.Evaluate(3.5f), 1.0f, 1e-5f);
    curve.SetPostWrapMode(WrapMode::Once);
    EXPECT_FLOAT_EQ(curve.Evaluate(3.5f), 4.0f);
}

TEST(AnimationCurveTest, FactoriesAndDegenerateCurves) {
    EXPECT_FLOAT_EQ(AnimationCurve().Evaluate(1.0f), 0.0f);
    EXPECT_FLOAT_EQ(AnimationCurve{Keyframe(3, 9)}.Evaluate(-1.0f), 9.0f);
    AnimationCurve ease = AnimationCurve::EaseInOut(0, 0, 1, 1);
    EXPECT_NEAR(ease.Evaluate(0.25f), 0.15625f, 1e-6f);
    EXPECT_NEAR(ease.Evaluate(0.5f), 0.5f, 1e-6f);
    AnimationCurve constant = AnimationCurve::Constant(0, 5, 2.5f);
    EXPECT_FLOAT_EQ(constant.Evaluate(3.3f), 2.5f);
    EXPECT_EQ(constant.length(), 2);
    // Equal start and end times collapse to a single key.
    EXPECT_EQ(AnimationCurve::Linear(1, 2, 1, 5).length(), 1);
}

TEST(AnimationCurveTest, EditingKeysKeepsThemSortedAndUnique) {
    AnimationCurve curve{Keyframe(2, 20), Keyframe(0, 0)};
    EXPECT_EQ(curve.keys()[0].time, 0.0f);
    EXPECT_EQ(curve.AddKey(1, 5), 1);
    // The new key takes the slope between its neighbours.
    EXPECT_FLOAT_EQ(curve.keys()[1].inTangent, 10.0f);
    // The slope is (20 - 0) / (2 - 0) = 10; the key's own value 5 plays no part.
    EXPECT_FLOAT_EQ(curve.keys()[1].outTangent, 10.0f);
    // Time 1 is taken, so -1 comes back and no key is added.
    EXPECT_EQ(curve.AddKey(1, 99), -1);
    EXPECT_EQ(curve.AddKey(Keyframe(3, 30)), 3);
    EXPECT_EQ(curve.length(), 4);

    // The key passes the one at time 2, so its index changes from 1 to 2.
    EXPECT_EQ(curve.MoveKey(1, Keyframe(2.5f, 7)), 2);
    EXPECT_FLOAT_EQ(curve.keys()[2].value, 7.0f);
    // Moving onto a taken time keeps the old time.
    EXPECT_EQ(curve.MoveKey(2, Keyframe(3, 8)), 2);
    EXPECT_FLOAT_EQ(curve.keys()[2].time, 2.5f);
    EXPECT_FLOAT_EQ(curve.keys()[2].value, 8.0f);

    curve.RemoveKey(0);
    EXPECT_EQ(curve.length(), 3);
    EXPECT_FLOAT_EQ(curve[0].time, 2.0f);
    EXPECT_THROW(curve.RemoveKey(3), IndexOutOfRangeException);
    EXPECT_THROW(curve.MoveKey(-1, Keyframe()), IndexOutOfRangeException);
}

} // namespace
} // namespace Engine
