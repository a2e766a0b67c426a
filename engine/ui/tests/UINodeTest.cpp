/*
 * Builds UINode trees and checks the objects that come out: the order in which a node's children,
 * attached components and active state are applied, where a custom node puts its children, and how
 * a mask limits what is drawn. Most checks look objects up by path after Show; the mask test also
 * reads the draw list that the canvas update left behind.
 */
#include <gtest/gtest.h>

#include "UITestScene.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasUpdate.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransformUtility.h"

namespace Engine::UI {
namespace {

using Testing::UITest;

class UINodeTest : public UITest {};

TEST_F(UINodeTest, AttachedComponentsSeeTheBuiltChildrenBeforeTheObjectGoesInactive) {
    // Starts at -1 so that a callback that never ran differs from a panel without children.
    int childrenSeen = -1;
    bool activeWhenSetUp = false;
    Show(UINode::Canvas("Canvas").Add(UINode::Panel("Panel")
                                          .Add(UINode::Label("A", "a"), UINode::Label("B", "b"))
                                          .Attach<CanvasGroup>([&](CanvasGroup* group) {
                                              // Runs while the panel is being built, after its two
                                              // labels are in place and before it is made
                                              // inactive. It may capture locals by reference
                                              // because Show builds the scene before it returns.
                                              group->SetAlpha(0.5f);
                                              childrenSeen = group->transform()->childCount();
                                              activeWhenSetUp = group->gameObject()->activeSelf();
                                          })
                                          .Active(false)));
    GameObject* panel = Find("Canvas/Panel");
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->activeSelf());
    ASSERT_NE(panel->GetComponent<CanvasGroup>(), nullptr);
    EXPECT_FLOAT_EQ(panel->GetComponent<CanvasGroup>()->alpha(), 0.5f);
    EXPECT_EQ(childrenSeen, 2);
    EXPECT_TRUE(activeWhenSetUp);
}

TEST_F(UINodeTest, AKindOfOnesOwnHoldsItsChildrenWhereItsBodySays) {
    // The body makes the node's own objects and returns the transform under which added children
    // go. The colour is empty when the node was given none, hence the fallback to white.
    UINode frame("Frame", [](GameObject* object, const std::optional<Engine::Color>& color) {
        object->AddComponent<UI::Image>()->SetColor(color.value_or(Engine::Color::white()));
        GameObject* inner = UINode::Empty("Inner").Stretch(24, 24, 24, 24).Build(object->transform());
        return inner->transform();
    });
    Show(UINode::Canvas("Canvas").Add(frame.Size({400, 200}).Color(UITheme::Default().cyan).Add(UINode::Image("Dot"))));
    // The path shows that Dot was placed under the returned Inner, not directly under Frame.
    ASSERT_NE(Find("Canvas/Frame/Inner/Dot"), nullptr);
    EXPECT_EQ(Get<UI::Image>("Canvas/Frame")->color(), UITheme::Default().cyan);
    auto* inner = dynamic_cast<RectTransform*>(Find("Canvas/Frame/Inner")->transform());
    // The width of 400 less 24 on each side.
    EXPECT_EQ(inner->rect().width, 352.0f);
}

// A mask clips what it holds to its rectangle, whether by a RectMask2D or by a graphic's stencil.
TEST_F(UINodeTest, AMaskClipsItsChildrenToItsRectangle) {
    for (bool withGraphic : {false, true}) {
        SCOPED_TRACE(withGraphic ? "graphic" : "rect");
        Show(UINode::Canvas("Canvas").Add(UINode::Mask("Window", {.withGraphic = withGraphic})
                                              .Size({200, 100})
                                              .Add(UINode::Image("Big").Size({800, 800}).Color({1, 0, 0, 1}))));
        // Only the graphic kind of mask has an Image, so the lookup must give null in the first
        // pass and an object in the second.
        EXPECT_EQ(Get<UI::Image>("Canvas/Window") != nullptr, withGraphic);
        Rect window =
            RectTransformUtility::ScreenRect(dynamic_cast<RectTransform*>(Find("Canvas/Window")->transform()));
        // The child is the only graphic drawn (a graphic mask's own image is not), cut to the window.
        const UIDrawList& list = CanvasUpdate::drawList();
        ASSERT_EQ(list.commands.size(), 1u);
        EXPECT_EQ(list.commands[0].graphic, Get<UI::Image>("Canvas/Window/Big"));
        EXPECT_TRUE(list.commands[0].clipped);
        // The child is 800 square, so a clip rectangle equal to the 200 by 100 window shows that
        // the mask, not the child, sets the limit.
        EXPECT_EQ(list.commands[0].clipRect, window);
    }
}

} // namespace
} // namespace Engine::UI
