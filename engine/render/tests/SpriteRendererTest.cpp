/*
 * Checks the quad built for a sprite: corner positions in units around the pivot, texture
 * coordinates from the sprite's rectangle, and the resulting world bounds. Vertices stay in the
 * object's own space, while the bounds include its position at x = 10. The order of corners is
 * bottom left, top left, top right, bottom right, and flipping keeps it.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Transform.h"
#include "engine/testing/EngineFixture.h"

using namespace Engine;

namespace {

class SpriteRendererTest : public Testing::EngineFixture {
protected:
    void SetUp() override {
        texture = std::make_shared<Texture2D>(8, 4);
        GameObject* go = GameObject::Create("Sprite");
        go->transform()->SetPosition(Vector3(10, 0, 0));
        renderer = go->AddComponent<SpriteRenderer>();
        camera = GameObject::Create("Camera")->AddComponent<Camera>();
    }

    std::shared_ptr<Texture2D> texture;
    SpriteRenderer* renderer = nullptr;
    Camera* camera = nullptr;
};

} // namespace

TEST_F(SpriteRendererTest, TheQuadIsTheSpritesRectangleInUnitsAroundItsPivot) {
    // The right half of the texture, pivot a quarter in from the left, 2 pixels per unit.
    renderer->SetSprite(Sprite::Create(texture, Rect(4, 0, 4, 4), Vector2(0.25f, 0.5f), 2.0f));
    renderer->SetColor(Color(1, 0, 0, 0.5f));
    RendererDraw draw;
    ASSERT_TRUE(renderer->PrepareDraw(*camera, draw));
    // Four pixels at 2 per unit make a side of 2; the pivot at a quarter puts the left edge at
    // -0.25 * 2 = -0.5 and the right at 1.5.
    EXPECT_EQ(draw.mesh->vertices(),
              (std::vector<Vector3>{{-0.5f, -1, 0}, {-0.5f, 1, 0}, {1.5f, 1, 0}, {1.5f, -1, 0}}));
    // The rectangle covers pixels 4 to 8 of 8 across, so u runs from 0.5 to 1.
    EXPECT_EQ(draw.mesh->uv(), (std::vector<Vector2>{{0.5f, 0}, {0.5f, 1}, {1, 1}, {1, 0}}));
    EXPECT_EQ(draw.mesh->colors()[2], Color(1, 0, 0, 0.5f));
    ASSERT_NE(draw.rendererValues, nullptr);
    // The texture travels with the renderer's values, not in the material.
    EXPECT_EQ(draw.rendererValues->Find(Material::MainTexId())->texture, texture);
    EXPECT_EQ(renderer->bounds().center, Vector3(10.5f, 0, 0));
    EXPECT_EQ(renderer->bounds().size(), Vector3(2, 2, 0));
    // No material set: the default sprite material draws it; the shared default is never handed out to change.
    EXPECT_EQ(renderer->DefaultMaterial()->shader()->name(), "Sprites/Default");
    EXPECT_NE(renderer->material(), renderer->DefaultMaterial());
}

TEST_F(SpriteRendererTest, FlippingMirrorsAboutThePivot) {
    renderer->SetSprite(Sprite::Create(texture, Rect(4, 0, 4, 4), Vector2(0.25f, 0.5f), 2.0f));
    renderer->SetFlipX(true);
    RendererDraw draw;
    ASSERT_TRUE(renderer->PrepareDraw(*camera, draw));
    // Negating x turns -0.5..1.5 into -1.5..0.5. The left corners now take u = 1, which mirrors
    // the picture without reversing the winding.
    EXPECT_EQ(draw.mesh->vertices(),
              (std::vector<Vector3>{{-1.5f, -1, 0}, {-1.5f, 1, 0}, {0.5f, 1, 0}, {0.5f, -1, 0}}));
    EXPECT_EQ(draw.mesh->uv(), (std::vector<Vector2>{{1, 0}, {1, 1}, {0.5f, 1}, {0.5f, 0}}));
    EXPECT_EQ(renderer->bounds().center, Vector3(9.5f, 0, 0));

    renderer->SetSprite(nullptr);
    EXPECT_FALSE(renderer->PrepareDraw(*camera, draw));
}
