/*
 * Checks the mesh of an image that carries a Shadow: the effect adds a tinted, shifted copy of the
 * image's quad ahead of the original in the vertex list, so the copy is drawn first and lies
 * behind. The test rebuilds the image by hand, compares the two quads corner by corner, then
 * changes the effect colour and rebuilds again.
 */
#include <gtest/gtest.h>

#include "engine/scene/RectTransform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/tests/UITestScene.h"

using Engine::Color;
using Engine::Color32;
using Engine::UI::Image;
using Engine::UI::Shadow;

namespace {

class ShadowTest : public Engine::UI::Testing::UITest {};

} // namespace

TEST_F(ShadowTest, DrawsATintedCopyBehindTheGraphic) {
    LoadScene("Shadow", [] {
        Engine::GameObject* object = Engine::GameObject::Create("image");
        object->AddComponent<Engine::RectTransform>()->SetSizeDelta({10, 10});
        object->AddComponent<Image>()->SetColor(Color(1, 1, 1, 0.5f));
        Shadow* shadow = object->AddComponent<Shadow>();
        shadow->SetEffectColor(Color(1, 0, 0, 1));
        shadow->SetEffectDistance({2, -3});
    });
    auto* image = Get<Image>("image");
    image->Rebuild();
    const auto& mesh = image->mesh();
    // Two quads: vertices 0 to 3 are the shadow's and 4 to 7 the image's own, so i and i + 4 are
    // the same corner. The assertion keeps the loop inside the list.
    ASSERT_EQ(mesh.vertices.size(), 8u);
    ASSERT_EQ(mesh.indices.size(), 12u);
    for (int i = 0; i < 4; ++i) {
        const auto& shadow = mesh.vertices[static_cast<std::size_t>(i)];
        const auto& own = mesh.vertices[static_cast<std::size_t>(i + 4)];
        EXPECT_FLOAT_EQ(shadow.position.x, own.position.x + 2);
        EXPECT_FLOAT_EQ(shadow.position.y, own.position.y - 3);
        // The shadow's opacity follows the graphic's.
        EXPECT_EQ(shadow.color.r, 255);
        EXPECT_EQ(shadow.color.g, 0);
        EXPECT_EQ(shadow.color.a, own.color.a);
    }
    // Changing the colour rebuilds the mesh.
    Get<Shadow>("image")->SetEffectColor(Color(0, 0, 1, 1));
    EXPECT_TRUE(image->Rebuild());
    EXPECT_EQ(image->mesh().vertices[0].color.b, 255);
}
