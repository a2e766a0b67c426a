/*
 * Checks the layout arithmetic of RectTransform on a child inside a fixed panel. The tests change
 * anchors, pivot, size, offsets, position or parent, then compare the values derived from them,
 * mostly with round numbers that can be worked out by hand. The panel's lower-left corner lies at
 * its own origin, so positions in the panel's space can be read as distances from that corner.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/testing/EngineFixture.h"

using namespace Engine;

namespace {

class RectTransformTest : public Testing::EngineFixture {
protected:
    // A 400 x 200 panel with its pivot at the lower-left corner, so its rectangle spans (0,0)-(400,200).
    void SetUp() override {
        panel = GameObject::Create("Panel")->AddComponent<RectTransform>();
        panel->SetPivot({0, 0});
        panel->SetSizeDelta({400, 200});
    }
    RectTransform* Child() { return GameObject::Create("Child", panel)->AddComponent<RectTransform>(); }
    RectTransform* panel = nullptr;
};

// Compares field by field with float tolerance, so a failure names the side that is off.
void ExpectRect(const Rect& actual, const Rect& expected) {
    EXPECT_FLOAT_EQ(actual.x, expected.x);
    EXPECT_FLOAT_EQ(actual.y, expected.y);
    EXPECT_FLOAT_EQ(actual.width, expected.width);
    EXPECT_FLOAT_EQ(actual.height, expected.height);
}

} // namespace

TEST_F(RectTransformTest, NewRectIsCentredAndHundredSquare) {
    RectTransform* child = Child();
    EXPECT_EQ(child->anchorMin(), Vector2(0.5f, 0.5f));
    EXPECT_EQ(child->pivot(), Vector2(0.5f, 0.5f));
    // The rectangle is measured from the pivot: x = -0.5 * 100 = -50.
    ExpectRect(child->rect(), {-50, -50, 100, 100});
    // Centred in the parent: the anchor point is the middle of (0,0)-(400,200).
    EXPECT_EQ(child->localPosition(), Vector3(200, 100, 0));
    EXPECT_EQ(child->anchoredPosition(), Vector2(0, 0));
}

TEST_F(RectTransformTest, StretchedAnchorsFollowTheParent) {
    RectTransform* child = Child();
    child->SetAnchorMin({0, 0});
    child->SetAnchorMax({1, 1});
    child->SetSizeDelta({-20, -20});
    // Size is the anchored span plus sizeDelta: 400 - 20 = 380 and 200 - 20 = 180. With the pivot
    // in the middle, the corner is at minus half of that.
    ExpectRect(child->rect(), {-190, -90, 380, 180});
    EXPECT_EQ(child->offsetMin(), Vector2(10, 10));
    EXPECT_EQ(child->offsetMax(), Vector2(-10, -10));

    panel->SetSizeDelta({800, 400});
    // The child is not touched after the panel grows, yet it must follow: 800 - 20 = 780 and 400 -
    // 20 = 380.
    ExpectRect(child->rect(), {-390, -190, 780, 380});
    EXPECT_EQ(child->localPosition(), Vector3(400, 200, 0));
    EXPECT_EQ(child->anchoredPosition(), Vector2(0, 0));
}

TEST_F(RectTransformTest, OffsetsAndSizeAreOneState) {
    RectTransform* child = Child();
    child->SetAnchorMin({0, 0});
    child->SetAnchorMax({1, 1});
    child->SetPivot({0.5f, 0.5f});
    child->SetOffsetMin({10, 20});
    child->SetOffsetMax({-30, -40});
    // sizeDelta is offsetMax - offsetMin: -30 - 10 = -40 and -40 - 20 = -60.
    EXPECT_EQ(child->sizeDelta(), Vector2(-40, -60));
    // offsetMin plus pivot * sizeDelta: 10 - 20 = -10 and 20 - 30 = -10.
    EXPECT_EQ(child->anchoredPosition(), Vector2(-10, -10));
    ExpectRect(child->rect(), {-180, -70, 360, 140});
    EXPECT_EQ(child->offsetMin(), Vector2(10, 20));
    EXPECT_EQ(child->offsetMax(), Vector2(-30, -40));
    // The lower-left corner in the parent's space is the parent's corner plus offsetMin.
    EXPECT_EQ(child->GetLocalCorners()[0] + child->localPosition(), Vector3(10, 20, 0));

    child->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 100);
    EXPECT_FLOAT_EQ(child->rect().width, 100);
    // The anchors still span the panel's 400, so a width of 100 needs a sizeDelta of 100 - 400 =
    // -300.
    EXPECT_FLOAT_EQ(child->sizeDelta().x, -300);
    child->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, 50);
    EXPECT_FLOAT_EQ(child->rect().height, 50);
}

TEST_F(RectTransformTest, LocalPositionAndAnchoredPositionMoveTogether) {
    RectTransform* child = Child();
    child->SetAnchorMin({1, 1});
    child->SetAnchorMax({1, 1});
    // Both anchors are at the panel's upper-right corner, so an anchoredPosition of zero lies at
    // (400,200).
    EXPECT_EQ(child->localPosition(), Vector3(400, 200, 0));
    child->SetAnchoredPosition({-10, -5});
    EXPECT_EQ(child->localPosition(), Vector3(390, 195, 0));
    child->SetLocalPosition({100, 100, 3});
    // Measured from the anchor point: 100 - 400 = -300 and 100 - 200 = -100.
    EXPECT_EQ(child->anchoredPosition(), Vector2(-300, -100));
    child->SetPosition({0, 0, 3});
    EXPECT_EQ(child->anchoredPosition(), Vector2(-400, -200));
    // A pivot change keeps anchoredPosition, so the rectangle moves around the pivot.
    child->SetPivot({0, 0});
    EXPECT_EQ(child->anchoredPosition(), Vector2(-400, -200));
    // With the pivot in the lower-left corner, the rectangle starts at 0 instead of -50.
    ExpectRect(child->rect(), {0, 0, 100, 100});
}

TEST_F(RectTransformTest, WorldCornersGoClockwiseFromBottomLeft) {
    panel->SetPosition({1000, 0, 0});
    RectTransform* child = Child();
    child->SetLocalScale({2, 2, 1});
    auto corners = child->GetWorldCorners();
    // The child's pivot is at (1000 + 200, 100), and its half size of 50 is doubled by the scale,
    // so x runs from 1100 to 1300 and y from 0 to 200.
    EXPECT_EQ(corners[0], Vector3(1100, 0, 0));
    EXPECT_EQ(corners[1], Vector3(1100, 200, 0));
    EXPECT_EQ(corners[2], Vector3(1300, 200, 0));
    EXPECT_EQ(corners[3], Vector3(1300, 0, 0));
}

TEST_F(RectTransformTest, ReparentingKeepsAnchoredPositionUnlessWorldStays) {
    RectTransform* other = GameObject::Create("Other")->AddComponent<RectTransform>();
    other->SetPivot({0, 0});
    other->SetSizeDelta({100, 100});
    RectTransform* child = Child();
    child->SetAnchoredPosition({5, 5});
    child->SetParent(other, false);
    EXPECT_EQ(child->anchoredPosition(), Vector2(5, 5));
    // The middle of the 100 x 100 parent is (50,50), and the kept offset of 5 gives 55.
    EXPECT_EQ(child->localPosition(), Vector3(55, 55, 0));

    child->SetParent(panel, true);
    EXPECT_EQ(child->position(), Vector3(55, 55, 0));
    // The world point (55,55) stays while the anchor point becomes the panel's middle: 55 - 200 =
    // -145 and 55 - 100 = -45.
    EXPECT_EQ(child->anchoredPosition(), Vector2(-145, -45));
}
