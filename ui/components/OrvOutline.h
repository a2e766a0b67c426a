#pragma once

#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/ui/BaseMeshEffect.h"
#include "engine/ui/UIVertex.h"

namespace ORVANE::GameUI::Global::Components {

// An outline in one pass: every triangle of the graphic's mesh grows by outlineWidth, its texture coordinates grow
// with it, and uv1 / uv2 carry the triangle's own texture rectangle to the "ORVANE/Outline" shader, which draws the
// glyph inside that rectangle and outlineColor around it.
class OrvOutline : public Engine::UI::BaseMeshEffect {
public:
    Engine::Color outlineColor = Engine::Color::white();
    float outlineWidth = 0.0f;

    void ModifyMesh(Engine::UI::VertexHelper& vh) override;

    // Grows every whole triangle of a triangle list by `width` (a trailing partial triangle stays as it is).
    static void ProcessVertices(std::vector<Engine::UI::UIVertex>& vertices, float width);

    static float _Min(float a, float b, float c);
    static float _Max(float a, float b, float c);
    static Engine::Vector2 _Min(Engine::Vector2 a, Engine::Vector2 b, Engine::Vector2 c);
    static Engine::Vector2 _Max(Engine::Vector2 a, Engine::Vector2 b, Engine::Vector2 c);

    static int OutlineColor();
    static int OutlineWidth();

protected:
    void Start() override;

private:
    void _Refresh();
};

} // namespace ORVANE::GameUI::Global::Components
