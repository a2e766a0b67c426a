/*
 * Checks the edge rules of float and integer rectangles, including negative sizes, and which edges
 * stay put when a setter moves one.
 */
#include <gtest/gtest.h>

#include "engine/math/Rect.h"
#include "engine/math/RectInt.h"

namespace Engine {
namespace {

TEST(RectTest, ContainsIncludesTheMinimumEdgesOnly) {
    Rect r(0, 0, 10, 5);
    EXPECT_TRUE(r.Contains(Vector2(0, 0)));
    EXPECT_TRUE(r.Contains(Vector2(9.9f, 4.9f)));
    EXPECT_FALSE(r.Contains(Vector2(10, 0)));
    EXPECT_FALSE(r.Contains(Vector2(5, 5)));
    // Covers x 0 to 10 and y 0 to 5 from the far corner; the point counts only when the flag
    // allows negative sizes.
    Rect inverted(10, 5, -10, -5);
    EXPECT_FALSE(inverted.Contains(Vector3(5, 2, 0)));
    EXPECT_TRUE(inverted.Contains(Vector3(5, 2, 0), true));
    EXPECT_TRUE(RectInt(0, 0, 4, 4).Contains(Vector2Int(3, 0)));
    EXPECT_FALSE(RectInt(0, 0, 4, 4).Contains(Vector2Int(4, 0)));
}

TEST(RectTest, OverlapsNeedsSharedArea) {
    Rect r(0, 0, 10, 5);
    EXPECT_TRUE(r.Overlaps(Rect(9, 4, 5, 5)));
    EXPECT_FALSE(r.Overlaps(Rect(10, 0, 5, 5))); // touching edges only
    // A width of -4 from 12 spans 8 to 12, which shares 8 to 10 with r.
    EXPECT_FALSE(r.Overlaps(Rect(12, 0, -4, 5)));
    EXPECT_TRUE(r.Overlaps(Rect(12, 0, -4, 5), true));
    EXPECT_TRUE(RectInt(0, 0, 4, 4).Overlaps(RectInt(3, 3, 2, 2)));
}

TEST(RectTest, EdgesCentreAndMinMaxRect) {
    Rect r = Rect::MinMaxRect(1, 2, 4, 6);
    EXPECT_EQ(r, Rect(1, 2, 3, 4));
    EXPECT_TRUE(r.center() == Vector2(2.5f, 4));
    EXPECT_FLOAT_EQ(r.xMax(), 4.0f);
    EXPECT_FLOAT_EQ(r.yMax(), 6.0f);
    r.SetXMin(0);
    EXPECT_EQ(r, Rect(0, 2, 4, 4)); // xMax stays
    r.SetCenter(Vector2(0, 0));
    // The size is kept, so the minimum lands at 0 - 4 / 2 = -2.
    EXPECT_EQ(r, Rect(-2, -2, 4, 4));
    EXPECT_TRUE(r.size() == Vector2(4, 4));
}

} // namespace
} // namespace Engine
