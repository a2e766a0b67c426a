/*
 * Checks how OrvOutline enlarges text triangles to make room for an outline, and how it sets up
 * the text it sits on. The vertex tests feed a triangle list to the static ProcessVertices, which
 * works in threes: it pushes vertices away from the triangle's centre, moves uv0 at the glyph's
 * own rate and stores the original texture rectangle in uv1 and uv2. The scene test covers the
 * material, the canvas channels and a rebuilt mesh.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/testing/EngineFixture.h"
#include "engine/testing/UIDriver.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/UINode.h"
#include "engine/ui/VertexHelper.h"
#include "ui/components/OrvOutline.h"

using Engine::Vector3;
using Engine::Vector4;
using Engine::UI::UIVertex;
using Engine::UI::VertexHelper;
using ORVANE::GameUI::Global::Components::OrvOutline;

namespace {

// z and the last two uv0 components get non-zero values, so a test can tell that ProcessVertices
// leaves them alone.
UIVertex Vert(float x, float y, float u, float v) {
    UIVertex vertex;
    vertex.position = {x, y, 0.5f};
    vertex.uv0 = {u, v, 0.25f, 0.75f};
    return vertex;
}

// A glyph quad from (0, 0) to (10, 20) with the texture rectangle (0, 0)-(1, 1), as a triangle list.
std::vector<UIVertex> GlyphQuad() {
    VertexHelper vh;
    // The corners go round from the top left. The stream splits the quad into two triangles, so
    // two corners appear twice and the list has 6 vertices.
    const UIVertex quad[4] = {Vert(0, 20, 0, 1), Vert(10, 20, 1, 1), Vert(10, 0, 1, 0), Vert(0, 0, 0, 0)};
    vh.AddUIVertexQuad(quad);
    std::vector<UIVertex> stream;
    vh.GetUIVertexStream(stream);
    return stream;
}

} // namespace

TEST(OrvOutlineTest, AGlyphQuadGrowsByTheWidthWithItsTextureCoordinates) {
    std::vector<UIVertex> vertices = GlyphQuad();
    ASSERT_EQ(vertices.size(), 6u);
    OrvOutline::ProcessVertices(vertices, 2.0f);
    for (const UIVertex& v : vertices) {
        // Each corner moved out by 2 and its texture coordinate by the same rate as along the glyph.
        const bool right = v.position.x > 5.0f;
        const bool top = v.position.y > 10.0f;
        EXPECT_FLOAT_EQ(v.position.x, right ? 12.0f : -2.0f);
        EXPECT_FLOAT_EQ(v.position.y, top ? 22.0f : -2.0f);
        EXPECT_FLOAT_EQ(v.position.z, 0.5f);
        // 2 units of 10 across are 0.2 of the texture width; 2 of 20 upwards are 0.1 of its
        // height.
        EXPECT_NEAR(v.uv0.x, right ? 1.2f : -0.2f, 1e-6f);
        EXPECT_NEAR(v.uv0.y, top ? 1.1f : -0.1f, 1e-6f);
        EXPECT_FLOAT_EQ(v.uv0.z, 0.25f);
        EXPECT_FLOAT_EQ(v.uv0.w, 0.75f);
        // uv1 and uv2 hold the smallest and largest coordinates from before the growth, (0, 0) and
        // (1, 1), not the enlarged -0.2 to 1.2.
        EXPECT_EQ(v.uv1, Vector4(0, 0, 0, 0));
        EXPECT_EQ(v.uv2, Vector4(1, 1, 0, 0));
    }
}

TEST(OrvOutlineTest, WidthZeroKeepsTheGlyphAndStillFillsTheRectangle) {
    std::vector<UIVertex> vertices = GlyphQuad();
    const std::vector<UIVertex> before = vertices;
    OrvOutline::ProcessVertices(vertices, 0.0f);
    for (size_t i = 0; i < vertices.size(); ++i) {
        EXPECT_EQ(vertices[i].position, before[i].position);
        EXPECT_EQ(vertices[i].uv0, before[i].uv0);
        EXPECT_EQ(vertices[i].uv2, Vector4(1, 1, 0, 0));
    }
}

TEST(OrvOutlineTest, AVertexOnTheCentreMovesLeftAndAZeroEdgeAddsNoTextureStep) {
    // The middle vertex lies on the centre's x; the last triangle has an edge of no length.
    std::vector<UIVertex> vertices = {Vert(0, 0, 0, 0),       Vert(5, 10, 0.5f, 1),   Vert(10, 0, 1, 0),
                                      Vert(3, 3, 0.3f, 0.3f), Vert(3, 3, 0.3f, 0.3f), Vert(8, 3, 0.8f, 0.3f),
                                      Vert(1, 1, 0, 0)};
    OrvOutline::ProcessVertices(vertices, 1.0f);
    // The centre's x is 5, the same as this vertex's. Only a vertex strictly to the right moves
    // right, so width 1 takes this one to 4.
    EXPECT_FLOAT_EQ(vertices[1].position.x, 4.0f);
    for (const UIVertex& v : vertices) {
        // Two corners at (3, 3) give an edge of length 0; dividing by that length would put NaN or
        // infinity into uv0.
        EXPECT_TRUE(std::isfinite(v.uv0.x) && std::isfinite(v.uv0.y));
    }
    // A trailing partial triangle stays as it was.
    EXPECT_EQ(vertices[6].position, Vector3(1, 1, 0.5f));
    EXPECT_EQ(vertices[6].uv1, Vector4());
}

TEST(OrvOutlineTest, MinAndMaxOfThree) {
    EXPECT_EQ(OrvOutline::_Min(3, -1, 2), -1);
    EXPECT_EQ(OrvOutline::_Max(3, -1, 2), 3);
    // Vectors are compared per component: x = -1 comes from the third argument, y = 0 from the
    // second.
    EXPECT_EQ(OrvOutline::_Min(Engine::Vector2(1, 5), {2, 0}, {-1, 3}), Engine::Vector2(-1, 0));
    EXPECT_EQ(OrvOutline::_Max(Engine::Vector2(1, 5), {2, 0}, {-1, 3}), Engine::Vector2(2, 5));
}

// Needed for the scene test alone; the tests above call static functions and run without an
// engine.
class OrvOutlineSceneTest : public Engine::Testing::EngineFixture {};

TEST_F(OrvOutlineSceneTest, StartGivesTheTextTheOutlineMaterialAndTheCanvasTheExtraChannels) {
    LoadScene("Outline", [] {
        Engine::UI::UINode::Canvas("Canvas")
            .Add(Engine::UI::UINode::Label("Title", "Outlined", 44).Attach<OrvOutline>([](OrvOutline* outline) {
                outline->outlineColor = Engine::Color(1, 0.3f, 0.8f, 1);
                outline->outlineWidth = 3;
            }))
            .Build(nullptr);
    });
    auto* text = Engine::Testing::UIDriver::Find("Canvas/Title")->GetComponent<Engine::UI::Text>();
    // A material of its own keeps this outline's colour and width away from other texts.
    ASSERT_TRUE(text->hasOwnMaterial());
    EXPECT_EQ(text->material()->shader()->name(), "ORVANE/Outline");
    EXPECT_FLOAT_EQ(text->material()->GetFloat(OrvOutline::OutlineWidth()), 3.0f);
    EXPECT_FLOAT_EQ(text->material()->GetColor(OrvOutline::OutlineColor()).g, 0.3f);
    using Channels = Engine::UI::AdditionalCanvasShaderChannels;
    const Channels channels = text->canvas()->additionalShaderChannels();
    // uv1 and uv2 carry the glyph's rectangle, which is why the canvas needs these two channels.
    EXPECT_TRUE(Engine::UI::HasChannel(channels, Channels::TexCoord1));
    EXPECT_TRUE(Engine::UI::HasChannel(channels, Channels::TexCoord2));
    text->SetVerticesDirty();
    text->Rebuild();
    ASSERT_FALSE(text->mesh().vertices.empty());
    // Every glyph's triangles carry its atlas rectangle.
    const UIVertex& first = text->mesh().vertices[0];
    // Strictly less, because a rectangle that was never filled in would have equal corners and has
    // to fail here.
    EXPECT_LT(first.uv1.x, first.uv2.x);
    EXPECT_LT(first.uv1.y, first.uv2.y);
}
