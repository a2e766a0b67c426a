/*
 * Checks ray hits and point distances against planes held as a unit normal and an offset.
 */
#include <gtest/gtest.h>

#include "engine/math/Plane.h"

namespace Engine {
namespace {

TEST(PlaneTest, RaycastReportsTheDistanceInFrontOnly) {
    Plane ground(Vector3::up(), 0.0f);
    float enter = -1.0f;
    EXPECT_TRUE(ground.Raycast(Ray(Vector3(0, 5, 0), Vector3(0, -2, 0)), enter));
    // 5, not 2.5, since the direction of length 2 is normalised and enter is a true distance.
    EXPECT_FLOAT_EQ(enter, 5.0f);
    EXPECT_FALSE(ground.Raycast(Ray(Vector3(0, 5, 0), Vector3::up()), enter));
    // A plane behind the ray is a miss, yet enter still receives the negative distance; the
    // parallel ray below gives 0.
    EXPECT_FLOAT_EQ(enter, -5.0f);
    EXPECT_FALSE(ground.Raycast(Ray(Vector3(0, 5, 0), Vector3::right()), enter));
    EXPECT_FLOAT_EQ(enter, 0.0f);

    Plane raised(Vector3::up(), Vector3(0, 2, 0));
    Ray diagonal(Vector3::zero(), Vector3(1, 1, 0));
    ASSERT_TRUE(raised.Raycast(diagonal, enter));
    EXPECT_NEAR(enter, 2.828427f, 1e-5f);
    EXPECT_TRUE(diagonal.GetPoint(enter) == Vector3(2, 2, 0));
}

TEST(PlaneTest, DistanceAndSide) {
    Plane plane(Vector3(0, 4, 0), Vector3(0, 2, 0)); // normal normalised on construction
    EXPECT_TRUE(plane.normal == Vector3::up());
    // The offset is minus the dot product of normal and point: -(1 * 2).
    EXPECT_FLOAT_EQ(plane.distance, -2.0f);
    EXPECT_FLOAT_EQ(plane.GetDistanceToPoint(Vector3(1, 5, 1)), 3.0f);
    EXPECT_TRUE(plane.GetSide(Vector3(1, 5, 1)));
    EXPECT_FALSE(plane.GetSide(Vector3::zero()));
    EXPECT_TRUE(plane.ClosestPointOnPlane(Vector3(1, 5, 1)) == Vector3(1, 2, 1));
    // The normal follows (b - a) x (c - a), here forward x right = up, so swapping two points
    // flips it.
    Plane three(Vector3::zero(), Vector3::forward(), Vector3::right());
    EXPECT_TRUE(three.normal == Vector3::up());
}

} // namespace
} // namespace Engine
