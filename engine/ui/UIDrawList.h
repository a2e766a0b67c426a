#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/Color32.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"
#include "engine/resources/Texture2D.h"
#include "engine/ui/Canvas.h"

namespace Engine {
class Material;
}

namespace Engine::UI {

class Graphic;

// A vertex ready to draw: position in screen pixels (from the bottom left), colour with the canvas groups' alpha and
// the graphic's tint applied, and the four texture coordinates.
struct UIDrawVertex {
    Vector3 position;
    Color32 color;
    Vector4 uv0;
    Vector4 uv1;
    Vector4 uv2;
    Vector4 uv3;
};

// One draw call: a run of triangles that share a texture, a material (the first graphic's) and a clip rectangle.
struct UIDrawCommand {
    // A Texture2D or a render texture; nullptr: plain colour.
    std::shared_ptr<Object> texture;
    // The material of every graphic of the run (nullptr when the default's shader is missing: not drawn).
    std::shared_ptr<Material> material;
    // The run's first graphic.
    const Graphic* graphic = nullptr;
    bool clipped = false;
    // In screen pixels.
    Rect clipRect;
    AdditionalCanvasShaderChannels channels = AdditionalCanvasShaderChannels::None;
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
    // The vertices the run's indices name: a contiguous range.
    std::uint32_t firstVertex = 0;
    std::uint32_t vertexCount = 0;
};

// Every visible UI mesh of a frame, batched in drawing order (back to front).
struct UIDrawList {
    std::vector<UIDrawVertex> vertices;
    std::vector<std::uint32_t> indices;
    std::vector<UIDrawCommand> commands;
    int graphicCount = 0;

    void Clear() {
        vertices.clear();
        indices.clear();
        commands.clear();
        graphicCount = 0;
    }
};

} // namespace Engine::UI
