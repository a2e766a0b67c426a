#pragma once

#include "engine/render/Renderer.h"

namespace Engine {

// Draws the mesh of the MeshFilter on the same object with its transform.
class MeshRenderer : public Renderer {
public:
    Bounds bounds() const override;
    bool PrepareDraw(const Camera& camera, RendererDraw& out) override;
};

} // namespace Engine
