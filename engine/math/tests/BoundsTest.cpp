/*
 * Checks point tests, growth and overlap of boxes built from a centre and a full size.
 */
#include <gtest/gtest.h>

#include "engine/math/Bounds.h"

namespace Engine {
namespace {

TEST(BoundsTest, ContainsAndEncapsulate) {
    Bounds b(Vector3::zero(), Vector3(2, 2, 2));
    EXPECT_TRUE(b.extents == Vector3::one());
    EXPECT_TRUE(b.Contains(Vector3(1, 1, 1)));
    EXPECT_FALSE(b.Contains(Vector3(1.1f, 0, 0)));
    b.Encapsulate(Vector3(3, 0, 0));
    EXPECT_TRUE(b.min() == Vector3(-1, -1, -1));
    EXPECT_TRUE(b.max() == Vector3(3, 1, 1));
    EXPECT_TRUE(b.center == Vector3(1, 0, 0));
    b.Encapsulate(Bounds(Vector3(0, 5, 0), Vector3(2, 2, 2)));
    EXPECT_TRUE(b.max() == Vector3(3, 6, 1));
    // This box starts at x = 3, where b ends, so touching counts as intersecting; the next one
    // starts at 4.
    EXPECT_TRUE(b.Intersects(Bounds(Vector3(4, 0, 0), Vector3(2, 2, 2))));
    EXPECT_FALSE(b.Intersects(Bounds(Vector3(5, 0, 0), Vector3(2, 2, 2))));
}

} // namespace
} // namespace Engine
