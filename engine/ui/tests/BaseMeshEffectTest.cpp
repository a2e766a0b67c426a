/*
 * Checks the step between a graphic's mesh and the draw list, where a mesh effect may rewrite the
 * vertices. ChannelEffect flattens the mesh, marks the extra texture coordinates and counts its
 * calls, and the first test looks for those marks in the drawn vertices. The second test pins the
 * corner order of text quads, on which effects that work by vertex number can rely.
 */
#include <gtest/gtest.h>

#include <vector>

#include "UITestScene.h"
#include "engine/ui/BaseMeshEffect.h"
#include "engine/ui/CanvasUpdate.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Engine::UI {
namespace {

using Testing::UITest;

// Writes marks into the three extra texture coordinates of every vertex and remembers what it saw.
class ChannelEffect : public BaseMeshEffect {
public:
    void ModifyMesh(VertexHelper& vh) override {
        std::vector<UIVertex> stream;
        vh.GetUIVertexStream(stream);
        seenTriangleVertices = static_cast<int>(stream.size());
        for (UIVertex& v : stream) {
            v.uv1 = {1, 2, 3, 4};
            v.uv2 = {5, 6, 7, 8};
            // Copying uv0 gives a value that differs between corners, so the test also notices
            // vertices whose channels get mixed up.
            v.uv3 = v.uv0;
        }
        // The old mesh must go before the stream is added back, or the quad would be drawn twice,
        // once without marks.
        vh.Clear();
        vh.AddUIVertexTriangleStream(stream);
        ++calls;
    }
    int calls = 0;
    int seenTriangleVertices = 0;
};

class BaseMeshEffectTest : public UITest {};

TEST_F(BaseMeshEffectTest, AnEffectSeesAndSetsFourTextureCoordinates) {
    ChannelEffect* effect = nullptr;
    Show(UINode::Canvas("Canvas").Add(UINode::Image("Box").Size({100, 100}).Configure([&](GameObject* object) {
        effect = object->AddComponent<ChannelEffect>();
    })));
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->calls, 1);
    // The quad's two triangles share two corners, which the stream repeats, so 4 vertices become
    // 6.
    EXPECT_EQ(effect->seenTriangleVertices, 6);
    const UIDrawList& list = CanvasUpdate::drawList();
    ASSERT_EQ(list.vertices.size(), 6u);
    for (const UIDrawVertex& v : list.vertices) {
        EXPECT_EQ(v.uv1, Vector4(1, 2, 3, 4));
        EXPECT_EQ(v.uv2, Vector4(5, 6, 7, 8));
        EXPECT_EQ(v.uv3, v.uv0);
    }
    // Nothing changed: no rebuild. Disabling the effect rebuilds the plain quad.
    Step();
    EXPECT_EQ(effect->calls, 1);
    effect->SetEnabled(false);
    Step();
    EXPECT_EQ(CanvasUpdate::drawList().vertices.size(), 4u);
}

TEST_F(BaseMeshEffectTest, TextQuadsComeTopLeftTopRightBottomRightBottomLeft) {
    Show(UINode::Canvas("Canvas").Add(UINode::Label("Label", "T", 40).Size({400, 100})));
    const UIMesh& mesh = Get<Text>("Canvas/Label")->mesh();
    ASSERT_EQ(mesh.vertices.size(), 4u);
    const auto& v = mesh.vertices;
    EXPECT_LT(v[0].position.x, v[1].position.x);
    EXPECT_FLOAT_EQ(v[0].position.y, v[1].position.y);
    EXPECT_FLOAT_EQ(v[1].position.x, v[2].position.x);
    // Y grows upwards, so the top right corner has the greater y.
    EXPECT_GT(v[1].position.y, v[2].position.y);
    EXPECT_FLOAT_EQ(v[3].position.x, v[0].position.x);
}

} // namespace
} // namespace Engine::UI
