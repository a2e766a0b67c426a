/*
 * Draws a tinted, shifted copy of a graphic's mesh beneath the graphic. Each setter stores its
 * value and marks the graphic's vertices dirty. ModifyMesh reads the stored values when it is
 * handed a mesh, which it empties and refills with twice the vertices and triangles.
 */
#include "engine/ui/Shadow.h"

#include <cstdint>
#include <vector>

#include "engine/math/Color32.h"
#include "engine/ui/Graphic.h"

namespace Engine::UI {

void Shadow::SetEffectColor(const Color& color) {
    _effectColor = color;
    Refresh();
}

void Shadow::SetEffectDistance(const Vector2& distance) {
    _effectDistance = distance;
    Refresh();
}

void Shadow::SetUseGraphicAlpha(bool use) {
    _useGraphicAlpha = use;
    Refresh();
}

void Shadow::Refresh() {
    if (Graphic* target = graphic()) {
        target->SetVerticesDirty();
    }
}

void Shadow::ModifyMesh(VertexHelper& vh) {
    if (!isActiveAndEnabled() || vh.currentVertCount() == 0) {
        return;
    }
    // The shadow's copy goes first, so the graphic itself draws over it.
    const std::vector<UIVertex> original = vh.vertices();
    // Both lists are copied because Clear empties the helper before they are read.
    const std::vector<std::uint32_t> indices = vh.indices();
    const Color32 tint(_effectColor);
    vh.Clear();
    for (UIVertex vertex : original) {
        vertex.position.x += _effectDistance.x;
        vertex.position.y += _effectDistance.y;
        std::uint8_t alpha = tint.a;
        if (_useGraphicAlpha) {
            // Multiplied as unsigned and divided by 255, the result fits a byte again: 128 * 51 /
            // 255 gives 25.
            alpha = static_cast<std::uint8_t>(static_cast<unsigned>(tint.a) * vertex.color.a / 255u);
        }
        vertex.color = Color32{tint.r, tint.g, tint.b, alpha};
        vh.AddVert(vertex);
    }
    for (UIVertex vertex : original) {
        vh.AddVert(vertex);
    }
    const int count = static_cast<int>(original.size());
    for (int pass = 0; pass < 2; ++pass) {
        for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
            // Pass 0 points at the shadow's vertices and pass 1 at the graphic's, which start at
            // count: with 4 vertices, index 2 becomes 6.
            vh.AddTriangle(static_cast<int>(indices[i]) + pass * count, static_cast<int>(indices[i + 1]) + pass * count,
                           static_cast<int>(indices[i + 2]) + pass * count);
        }
    }
}

} // namespace Engine::UI
