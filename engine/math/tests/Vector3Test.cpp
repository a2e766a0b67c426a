/*
 * Checks vector arithmetic, measurements, interpolation and the implicit conversions between
 * vector sizes. Most comparisons go through the vectors' own ==, which tolerates small
 * differences, so the first test fixes how much it forgives before the others lean on it.
 */
#include <gtest/gtest.h>

#include "engine/math/Vector2.h"
#include "engine/math/Vector2Int.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace Engine {
namespace {

TEST(Vector3Test, EqualityIsApproximate) {
    EXPECT_TRUE(Vector3(1, 1, 1) == Vector3(1, 1, 1.000001f));
    // A difference of 0.0001 must already count as unequal while 0.000001 does not, so the
    // tolerance has to lie between the two.
    EXPECT_FALSE(Vector3(1, 1, 1) == Vector3(1, 1, 1.0001f));
    EXPECT_TRUE(Vector3(1, 1, 1) != Vector3(1, 1, 1.0001f));
    EXPECT_TRUE(Vector2(1, 2) == Vector2(1.000001f, 2));
    EXPECT_TRUE(Vector4(1, 2, 3, 4) == Vector4(1, 2, 3, 4.000001f));
}

TEST(Vector3Test, ProductsAnglesAndLengths) {
    EXPECT_TRUE(Vector3::Cross(Vector3::right(), Vector3::up()) == Vector3::forward());
    EXPECT_FLOAT_EQ(Vector3::Dot(Vector3(1, 2, 3), Vector3(4, -5, 6)), 12.0f);
    EXPECT_FLOAT_EQ(Vector3::Angle(Vector3::up(), Vector3::right()), 90.0f);
    EXPECT_NEAR(Vector3::Angle(Vector3(1, 1, 0), Vector3::right()), 45.0f, 1e-4f);
    // A zero vector has no direction; the result is 0 rather than the NaN a division by its length
    // would give.
    EXPECT_FLOAT_EQ(Vector3::Angle(Vector3::zero(), Vector3::up()), 0.0f);
    EXPECT_NEAR(Vector2::Angle(Vector2::up(), Vector2(-1, 0)), 90.0f, 1e-5f);
    EXPECT_FLOAT_EQ(Vector3(3, 4, 0).magnitude(), 5.0f);
    EXPECT_FLOAT_EQ(Vector3::Distance(Vector3(1, 1, 1), Vector3(1, 4, 5)), 5.0f);
    EXPECT_TRUE(Vector3(0, 3, 4).normalized() == Vector3(0, 0.6f, 0.8f));
    // Vectors this short collapse to zero instead of being scaled up to (1, 0, 0).
    EXPECT_TRUE(Vector3(1e-6f, 0, 0).normalized() == Vector3::zero());
    EXPECT_TRUE(Vector3::Scale(Vector3(1, 2, 3), Vector3(2, 2, -1)) == Vector3(2, 4, -3));
    EXPECT_TRUE(Vector3::Min(Vector3(1, 5, 3), Vector3(2, 4, 3)) == Vector3(1, 4, 3));
    EXPECT_TRUE(Vector3::Max(Vector3(1, 5, 3), Vector3(2, 4, 3)) == Vector3(2, 5, 3));
}

TEST(Vector3Test, LerpMoveTowardsAndClampMagnitude) {
    Vector3 a(0, 0, 0), b(10, 0, 0);
    EXPECT_TRUE(Vector3::Lerp(a, b, 0.25f) == Vector3(2.5f, 0, 0));
    EXPECT_TRUE(Vector3::Lerp(a, b, 2.0f) == b);
    EXPECT_TRUE(Vector3::LerpUnclamped(a, b, 2.0f) == Vector3(20, 0, 0));
    EXPECT_TRUE(Vector3::MoveTowards(a, b, 3.0f) == Vector3(3, 0, 0));
    // A step longer than the remaining distance stops at the target and doesn't overshoot.
    EXPECT_TRUE(Vector3::MoveTowards(a, b, 30.0f) == b);
    // The length 5 is cut to 2.5, so both components are halved and the direction stays.
    EXPECT_TRUE(Vector3::ClampMagnitude(Vector3(3, 4, 0), 2.5f) == Vector3(1.5f, 2, 0));
    EXPECT_TRUE(Vector3::ClampMagnitude(Vector3(3, 4, 0), 10.0f) == Vector3(3, 4, 0));
    EXPECT_TRUE(Vector2::MoveTowards(Vector2::zero(), Vector2(0, 4), 1.0f) == Vector2(0, 1));
}

TEST(Vector3Test, ConvertsBetweenVectorSizes) {
    Vector3 fromTwo = Vector2(1, 2);
    EXPECT_TRUE(fromTwo == Vector3(1, 2, 0));
    Vector2 fromThree = Vector3(1, 2, 3);
    EXPECT_TRUE(fromThree == Vector2(1, 2));
    Vector4 fromThreeToFour = Vector3(1, 2, 3);
    EXPECT_TRUE(fromThreeToFour == Vector4(1, 2, 3, 0));
    Vector3 fromFour = Vector4(1, 2, 3, 4);
    EXPECT_TRUE(fromFour == Vector3(1, 2, 3));
    Vector2 fromInt = Vector2Int(3, -4);
    EXPECT_TRUE(fromInt == Vector2(3, -4));
    // 2.5 lies halfway and goes to the even neighbour 2, not up to 3.
    EXPECT_EQ(Vector2Int::RoundToInt(Vector2(2.5f, -1.6f)), Vector2Int(2, -2));
    EXPECT_EQ(Vector2Int(3, 4).sqrMagnitude(), 25);
}

TEST(Vector3Test, ArithmeticOperators) {
    Vector3 v(1, 2, 3);
    v += Vector3(1, 1, 1);
    v *= 2.0f;
    EXPECT_TRUE(v == Vector3(4, 6, 8));
    EXPECT_TRUE(-v / 2.0f == Vector3(-2, -3, -4));
    EXPECT_TRUE(0.5f * v - Vector3::one() == Vector3(1, 2, 3));
    // The product of two vectors is taken component by component, unlike Dot.
    EXPECT_TRUE(Vector2(2, 3) * Vector2(4, 5) == Vector2(8, 15));
}

} // namespace
} // namespace Engine
