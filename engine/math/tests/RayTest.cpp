/*
 * Checks that a ray keeps its direction at unit length, so GetPoint(2) moves 2 units even when
 * built from (0, 0, 5).
 */
#include <gtest/gtest.h>

#include "engine/math/Ray.h"

namespace Engine {
namespace {

TEST(RayTest, DirectionIsNormalised) {
    Ray ray(Vector3(1, 2, 3), Vector3(0, 0, 5));
    EXPECT_TRUE(ray.direction() == Vector3::forward());
    EXPECT_TRUE(ray.GetPoint(2.0f) == Vector3(1, 2, 5));
    ray.SetDirection(Vector3(-3, 0, 0));
    EXPECT_TRUE(ray.direction() == Vector3::left());
    EXPECT_TRUE(ray.origin() == Vector3(1, 2, 3));
}

} // namespace
} // namespace Engine
