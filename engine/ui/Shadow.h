#pragma once

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/ui/BaseMeshEffect.h"

namespace Engine::UI {

// A drop shadow: the graphic's mesh drawn once more behind it, moved by effectDistance (local units; the default
// goes right and down) and tinted with effectColor. With useGraphicAlpha the shadow's opacity is also multiplied by
// each vertex's own, so a fading graphic takes its shadow along.
class Shadow : public BaseMeshEffect {
public:
    const Color& effectColor() const { return _effectColor; }
    void SetEffectColor(const Color& color);
    const Vector2& effectDistance() const { return _effectDistance; }
    void SetEffectDistance(const Vector2& distance);
    bool useGraphicAlpha() const { return _useGraphicAlpha; }
    void SetUseGraphicAlpha(bool use);

    void ModifyMesh(VertexHelper& vh) override;

private:
    void Refresh();

    Color _effectColor{0.0f, 0.0f, 0.0f, 0.5f};
    Vector2 _effectDistance{1.0f, -1.0f};
    bool _useGraphicAlpha = true;
};

} // namespace Engine::UI
