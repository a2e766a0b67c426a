/*
 * Scrolls a list by drag, wheel and normalized position, and checks where its content comes to
 * rest. A test calls ShowList first, which builds the list and fills `scroll` and `content`. The
 * offset read by y() grows from 0 at the top to 1400 at the bottom, while the normalized position
 * runs the other way, from 1 to 0.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "UITestScene.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/ScrollRect.h"

namespace Engine::UI {
namespace {

using Testing::UITest;

class ScrollRectTest : public UITest {
protected:
    // A 600 high list of twenty 100 high rows: 1400 units can be scrolled.
    void ShowList(ScrollRect::MovementType type) {
        UINode list = UINode::ScrollList("List", {.spacing = 0, .padding = 0}).Size({800, 600});
        for (int i = 0; i < 20; ++i) {
            list.Add(UINode::Label("Row" + std::to_string(i), "Row " + std::to_string(i)).Size({0, 100}));
        }
        Show(UINode::Canvas("Canvas").Add(std::move(list)));
        scroll = Get<ScrollRect>("Canvas/List");
        scroll->SetMovementType(type);
        content = scroll->content();
    }
    float y() const { return content->anchoredPosition().y; }

    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
};

TEST_F(ScrollRectTest, ClampedStopsAtBothEnds) {
    ShowList(ScrollRect::MovementType::Clamped);
    EXPECT_FLOAT_EQ(y(), 0.0f);
    // The drag is longer than the 1400 units there are, so the content has to be held at the end.
    ui.Drag("Canvas/List", {0, 3000}, 6);
    Step(60);
    EXPECT_NEAR(y(), 1400.0f, 0.01f);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.0f, 1e-4f);
    ui.Drag("Canvas/List", {0, -3000}, 6);
    Step(60);
    EXPECT_NEAR(y(), 0.0f, 0.01f);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1.0f, 1e-4f);
}

TEST_F(ScrollRectTest, InertiaKeepsTheReleaseSpeedAndSlowsByTheDecelerationRate) {
    ShowList(ScrollRect::MovementType::Clamped);
    ui.Drag("Canvas/List", {0, 300}, 3);
    float released = y();
    // The release speed must be read before the next step, as that frame already slows it.
    float v0 = scroll->velocity().y;
    EXPECT_GT(v0, 1000.0f);
    Step();
    float v1 = scroll->velocity().y;
    EXPECT_GT(y(), released);
    // Per frame of 1/60 s the speed is multiplied by 0.135^(1/60).
    EXPECT_NEAR(v1 / v0, std::pow(0.135f, 1.0f / 60.0f), 1e-3f);
    // Ten seconds of frames. The decay alone would leave about 2e-9 of the speed, so an exact 0
    // means the scroll rect ends the motion itself.
    Step(600);
    EXPECT_FLOAT_EQ(scroll->velocity().y, 0.0f);
    float rest = y();
    Step(10);
    EXPECT_FLOAT_EQ(y(), rest);
    EXPECT_GT(rest, released + 100.0f);
}

TEST_F(ScrollRectTest, ElasticSpringsBackPastTheEnd) {
    ShowList(ScrollRect::MovementType::Elastic);
    // The list starts at its top, so this drag pulls it past that end, to a negative offset.
    ui.Drag("Canvas/List", {0, -400}, 4);
    EXPECT_LT(y(), -10.0f);
    // The rubber band gives less than the finger moved.
    EXPECT_GT(y(), -400.0f);
    Step(90);
    EXPECT_NEAR(y(), 0.0f, 0.5f);
}

TEST_F(ScrollRectTest, TheMouseWheelScrollsAndNormalizedPositionSets) {
    ShowList(ScrollRect::MovementType::Clamped);
    ui.Scroll("Canvas/List", {0, -1});
    EXPECT_NEAR(y(), 40.0f, 0.01f);
    scroll->SetVerticalNormalizedPosition(0.5f);
    // Halfway is (1 - 0.5) * 1400 = 700.
    EXPECT_NEAR(y(), 700.0f, 0.01f);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.5f, 1e-4f);
}

} // namespace
} // namespace Engine::UI
