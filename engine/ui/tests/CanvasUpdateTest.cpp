/*
 * Checks the draw list that CanvasUpdate builds from the shown graphics: which neighbours share a
 * command, what splits a run, how clipping and group alpha arrive in it, and when a graphic is
 * rebuilt. A command is a range in the list's common vertex and index arrays. Tests that change a
 * graphic call Step before they look at the updated result.
 */
#include <gtest/gtest.h>

#include "UITestScene.h"
#include "engine/render/Material.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasUpdate.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Engine::UI {
namespace {

using Testing::UITest;

class CanvasUpdateTest : public UITest {};

TEST_F(CanvasUpdateTest, NeighboursOfOneTextureShareADrawCall) {
    // Graphics are drawn in sibling order, so C cannot join A and B although it has the same look:
    // the two texts between them have to be drawn first.
    Show(UINode::Canvas("Canvas").Add(UINode::Image("A").Position({-300, 0}), UINode::Image("B"),
                                      UINode::Label("Caption", "Hello 世界").Position({0, -200}),
                                      UINode::Label("Second", "Again").Position({0, -300}),
                                      UINode::Image("C").Position({300, 0})));
    const UIDrawList& list = CanvasUpdate::drawList();
    EXPECT_EQ(list.graphicCount, 5);
    // Two plain images, two texts on the atlas, one plain image.
    ASSERT_EQ(list.commands.size(), 3u);
    EXPECT_EQ(list.commands[0].texture, nullptr);
    EXPECT_NE(list.commands[1].texture, nullptr);
    // Two quads of six indices each.
    EXPECT_EQ(list.commands[0].indexCount, 12u);
    EXPECT_EQ(list.commands[2].indexCount, 6u);
    // Each run names only its own contiguous vertices.
    std::uint32_t next = 0;
    for (const UIDrawCommand& command : list.commands) {
        // The ranges must follow each other without gap or overlap. Two images of four vertices
        // fill 0 to 7, so the texts have to start at 8.
        EXPECT_EQ(command.firstVertex, next);
        next += command.vertexCount;
        for (std::uint32_t i = command.firstIndex; i < command.firstIndex + command.indexCount; ++i) {
            // Indices count from the start of the whole vertex array, not from the command's
            // firstVertex.
            EXPECT_GE(list.indices[i], command.firstVertex);
            EXPECT_LT(list.indices[i], command.firstVertex + command.vertexCount);
        }
    }
    EXPECT_EQ(next, list.vertices.size());
    // Positions are screen pixels.
    EXPECT_NEAR(list.vertices[0].position.x, 960.0f - 300.0f - 50.0f, 0.01f);
}

TEST_F(CanvasUpdateTest, GroupAlphaAndClippingApplyToTheBatch) {
    Show(UINode::Canvas("Canvas").Add(
        UINode::ScrollList("List").Size({400, 300}).Add(UINode::Image("Row").Size({0, 100}).Color({1, 1, 1, 1})),
        UINode::Image("Faded").Position({600, 0}).Configure(
            [](GameObject* object) { object->AddComponent<CanvasGroup>()->SetAlpha(0.5f); })));
    const UIDrawList& list = CanvasUpdate::drawList();
    bool sawClipped = false;
    for (const UIDrawCommand& command : list.commands) {
        if (command.clipped) {
            sawClipped = true;
            // The screen matches the reference size, so the scale is 1 and the clip rectangle in
            // pixels equals the list's 400 x 300 units.
            EXPECT_NEAR(command.clipRect.width, 400.0f, 0.01f);
            EXPECT_NEAR(command.clipRect.height, 300.0f, 0.01f);
        }
    }
    EXPECT_TRUE(sawClipped);
    // The faded image is the last sibling, so its vertices end the list. Half of 255 is 127.5,
    // which is rounded up to 128.
    EXPECT_EQ(list.vertices.back().color.a, 128);
    // A row scrolled out of the view is not drawn.
    int before = list.graphicCount;
    auto* row = dynamic_cast<RectTransform*>(Find("Canvas/List/Viewport/Content/Row")->transform());
    // The view is only 300 units high, so a shift of 1000 takes the row fully out of it.
    row->SetAnchoredPosition({0, 1000});
    Step();
    EXPECT_EQ(CanvasUpdate::drawList().graphicCount, before - 1);
}

TEST_F(CanvasUpdateTest, AGraphicWithItsOwnMaterialDrawsApart) {
    Show(UINode::Canvas("Canvas").Add(UINode::Image("A"), UINode::Image("B"), UINode::Image("C")));
    ASSERT_NE(Graphic::defaultGraphicMaterial(), nullptr);
    EXPECT_EQ(CanvasUpdate::drawList().commands.size(), 1u);
    EXPECT_EQ(CanvasUpdate::drawList().commands[0].material, Graphic::defaultGraphicMaterial());
    auto* b = Get<Image>("Canvas/B");
    // The copy looks the same but is another object, and that is enough to split the batch. A and
    // C share a material, yet B lies between them, which makes three commands.
    b->SetMaterial(Material::Copy(*b->material()));
    EXPECT_TRUE(b->hasOwnMaterial());
    Step();
    const UIDrawList& list = CanvasUpdate::drawList();
    ASSERT_EQ(list.commands.size(), 3u);
    EXPECT_EQ(list.commands[1].material, b->material());
    EXPECT_NE(list.commands[0].material, list.commands[1].material);
}

TEST_F(CanvasUpdateTest, OnlyChangedGraphicsAreRebuilt) {
    Show(UINode::Canvas("Canvas").Add(UINode::Label("Label", "one")));
    auto* text = Get<Text>("Canvas/Label");
    // Show leaves the graphic already built, so there is nothing to do and Rebuild returns false.
    EXPECT_FALSE(text->Rebuild());
    text->SetText("two");
    EXPECT_TRUE(text->verticesDirty());
    Step();
    EXPECT_FALSE(text->verticesDirty());
    // Three letters with four vertices each.
    EXPECT_EQ(text->mesh().vertices.size(), 12u);
}

} // namespace
} // namespace Engine::UI
