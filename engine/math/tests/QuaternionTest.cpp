/*
 * Checks quaternion rotations mostly by turning known axis vectors and comparing the results,
 * which pins down the sign of every rotation. Angles are in degrees, with right as +x, up as +y
 * and forward as +z. The tests cover Euler order, the way back to angles, inverses, look rotations
 * and interpolation, plus degenerate inputs such as a zero axis, a zero direction and a zero
 * quaternion. Since q and -q turn vectors alike, several checks compare rotated points or the
 * angle between rotations instead of components.
 */
#include <gtest/gtest.h>

#include "engine/math/Quaternion.h"

namespace Engine {
namespace {

void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-5f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Each row turns about one axis only, so a failure points at a wrong sign or swapped axis and not
// at the order of rotations. A positive x angle tips forward downwards, and a positive y angle
// swings it to the right.
TEST(QuaternionTest, EulerRotatesAboutEachAxis) {
    struct Case {
        Vector3 euler;
        Vector3 input;
        Vector3 expected;
    };
    const Case cases[] = {
        {{90, 0, 0}, Vector3::forward(), Vector3::down()},  {{0, 90, 0}, Vector3::forward(), Vector3::right()},
        {{0, 0, 90}, Vector3::right(), Vector3::up()},      {{-90, 0, 0}, Vector3::forward(), Vector3::up()},
        {{0, 180, 0}, Vector3::forward(), Vector3::back()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.euler.x << "," << c.euler.y << "," << c.euler.z);
        ExpectNear(Quaternion::Euler(c.euler) * c.input, c.expected);
    }
}

TEST(QuaternionTest, EulerAppliesZThenXThenY) {
    // x first turns right into right, then y turns it to back; the other order would give up.
    ExpectNear(Quaternion::Euler(90, 90, 0) * Vector3::right(), Vector3::back());
    // z turns right into up, y leaves up alone.
    ExpectNear(Quaternion::Euler(0, 90, 90) * Vector3::right(), Vector3::up());

    // The rightmost factor reaches the vector first, so this product spells out z by 60, then x by
    // 30, then y by 45.
    Quaternion composed = Quaternion::AngleAxis(45, Vector3::up()) * Quaternion::AngleAxis(30, Vector3::right()) *
                          Quaternion::AngleAxis(60, Vector3::forward());
    Quaternion euler = Quaternion::Euler(30, 45, 60);
    EXPECT_TRUE(euler == composed);
    Vector3 p(0.3f, -1.2f, 2.0f);
    ExpectNear(euler * p, composed * p);
}

TEST(QuaternionTest, EulerAnglesRoundTripIntoZeroTo360) {
    struct Case {
        Vector3 in;
        Vector3 out;
    };
    // Negative and oversized inputs come back wrapped: -30 as 330, 370 as 10. Every x here is
    // within 90 degrees of a full turn, because beyond that another triple describes the same
    // rotation.
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}},
        {{30, 45, 60}, {30, 45, 60}},
        {{-30, -45, -60}, {330, 315, 300}},
        {{10, 200, 350}, {10, 200, 350}},
        {{370, 0, 0}, {10, 0, 0}},
        {{90, 30, 0}, {90, 30, 0}},   // gimbal lock: z folds into y
        {{270, 30, 0}, {270, 30, 0}}, // and the other pole
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.in.x << "," << c.in.y << "," << c.in.z);
        Vector3 e = Quaternion::Euler(c.in).eulerAngles();
        ExpectNear(e, c.out, 2e-3f);
        EXPECT_GE(e.x, 0.0f);
        // The upper bound is strict, so a tiny negative angle must not become 360 itself when 360
        // is added in float arithmetic.
        EXPECT_LT(e.x, 360.0f);
        EXPECT_GE(e.y, 0.0f);
        EXPECT_LT(e.y, 360.0f);
        EXPECT_GE(e.z, 0.0f);
        EXPECT_LT(e.z, 360.0f);
    }
    // Any angles give back the same rotation (possibly as the negated quaternion).
    Quaternion q = Quaternion::Euler(123, -77, 401);
    // The angles can't be compared one by one here: x 123, y -77, z 401 is the same rotation as
    // 57, 103, 221.
    EXPECT_LT(Quaternion::Angle(Quaternion::Euler(q.eulerAngles()), q), 0.01f);
    Vector3 p(1, 2, 3);
    ExpectNear(Quaternion::Euler(q.eulerAngles()) * p, q * p, 1e-4f);
}

TEST(QuaternionTest, AngleAxisInverseAndAngle) {
    Quaternion q = Quaternion::AngleAxis(90, Vector3(0, 2, 0)); // axis need not be unit length
    ExpectNear(q * Vector3::forward(), Vector3::right());
    ExpectNear(Quaternion::Inverse(q) * Vector3::right(), Vector3::forward());
    EXPECT_TRUE(q * Quaternion::Inverse(q) == Quaternion::identity());
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), q), 90.0f, 1e-3f);
    // Comparing with 0 leaves practically no slack, so rounding in the dot product must not leak
    // out as a small angle.
    EXPECT_FLOAT_EQ(Quaternion::Angle(q, q), 0.0f);
    EXPECT_TRUE(Quaternion::AngleAxis(30, Vector3::zero()) == Quaternion::identity());
}

TEST(QuaternionTest, LookRotationPointsForwardAlongDirection) {
    struct Case {
        Vector3 forward;
        Vector3 up;
    };
    const Case cases[] = {
        {{0, 0, 1}, {0, 1, 0}},  {{1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {0, 1, 0}},
        {{1, 2, 3}, {0, 1, 0}},  {{0, 1, 0}, {0, 1, 0}}, // up parallel to forward
        {{0, -1, 0}, {0, 1, 0}}, {{1, 0, 0}, {0, 0, 1}},
    };
    for (const Case& c : cases) {
        Quaternion q = Quaternion::LookRotation(c.forward, c.up);
        ExpectNear(q * Vector3::forward(), c.forward.normalized());
        // The unit length check also fails on NaN, which matters for the rows where up is parallel
        // to forward and their cross product is zero.
        EXPECT_NEAR(Quaternion::Dot(q, q), 1.0f, 1e-5f);
    }
    Quaternion q = Quaternion::LookRotation(Vector3::right(), Vector3::up());
    ExpectNear(q * Vector3::up(), Vector3::up());
    EXPECT_TRUE(Quaternion::LookRotation(Vector3::zero()) == Quaternion::identity());
}

TEST(QuaternionTest, SlerpAndLerpInterpolateTheShortWay) {
    Quaternion a = Quaternion::identity();
    Quaternion b = Quaternion::Euler(0, 90, 0);
    EXPECT_TRUE(Quaternion::Slerp(a, b, 0.5f) == Quaternion::Euler(0, 45, 0));
    EXPECT_TRUE(Quaternion::Slerp(a, b, 2.0f) == b); // clamped
    // A straight blend agrees with Slerp at the midpoint by symmetry. At 0.25 it would give about
    // 21.6 degrees instead of 22.5, so only the midpoint is compared.
    EXPECT_TRUE(Quaternion::Lerp(a, b, 0.5f) == Quaternion::Euler(0, 45, 0));
    // The negated quaternion is the same rotation; interpolation must not take the long way round.
    Quaternion negB(-b.x, -b.y, -b.z, -b.w);
    EXPECT_NEAR(Quaternion::Angle(Quaternion::Slerp(a, negB, 0.5f), Quaternion::Euler(0, 45, 0)), 0.0f, 1e-2f);
    EXPECT_NEAR(Quaternion::Angle(Quaternion::Slerp(a, b, 0.25f), a), 22.5f, 1e-2f);
}

TEST(QuaternionTest, NormalizedHasUnitLength) {
    Quaternion q = Quaternion(1, 2, 3, 4).normalized();
    EXPECT_NEAR(Quaternion::Dot(q, q), 1.0f, 1e-6f);
    // A zero quaternion has no length to divide by, so the identity stands in for it.
    EXPECT_TRUE(Quaternion(0, 0, 0, 0).normalized() == Quaternion::identity());
}

} // namespace
} // namespace Engine
