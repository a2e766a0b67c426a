#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/RectInt.h"
#include "engine/math/Vector2Int.h"
#include "engine/render/ShaderValue.h"

namespace Engine {

class Material;
class MaterialPropertyBlock;
class Mesh;
class RenderTexture;
class Shader;

// One draw: a mesh through one pass of a material. Values are looked up in the renderer's own values first (a
// sprite's texture), then its property block, then the material, then the shader's defaults.
struct DrawCall {
    const Mesh* mesh = nullptr;
    Matrix4x4 objectToWorld = Matrix4x4::identity();
    const Material* material = nullptr;
    int pass = 0;
    const MaterialPropertyBlock* block = nullptr;
    const ShaderValueSet* rendererValues = nullptr;
};

// What renders: the small interface between the engine's graphics and a GPU. This base class is the null device,
// used headless and in tests: it keeps nothing, draws nothing and reads back transparent black. The desktop host
// puts the OpenGL device in place when its window opens.
class GraphicsDevice {
public:
    virtual ~GraphicsDevice() = default;

    virtual bool isNull() const { return true; }
    // The size of the screen's image in pixels.
    virtual Vector2Int screenSize() const;

    // The frame: BeginFrame before the first draw, Present once it is complete.
    virtual void BeginFrame() {}
    virtual void Present() {}

    // Where draws go: a render texture, or the screen (nullptr). The viewport becomes the whole target.
    virtual void SetRenderTarget(RenderTexture* /*target*/) {}
    virtual void SetViewport(const RectInt& /*pixels*/) {}
    virtual void SetScissor(const std::optional<RectInt>& /*pixels*/) {}
    virtual void SetViewProjection(const Matrix4x4& /*view*/, const Matrix4x4& /*projection*/) {}
    virtual void Clear(bool /*color*/, bool /*depth*/, const Color& /*color*/) {}
    virtual void Draw(const DrawCall& /*call*/) {}
    // The pixels of an area of the current target, RGBA 8 bits, the bottom row first.
    virtual void ReadPixels(const RectInt& area, std::vector<std::uint8_t>& rgba);

    virtual bool CreateRenderTexture(RenderTexture& /*texture*/) { return true; }
    virtual void ReleaseRenderTexture(RenderTexture& /*texture*/) {}
    virtual bool IsSupported(const Shader& /*shader*/) { return true; }
    virtual void WarmUp(const Shader& /*shader*/) {}

    // The device in use: the null device unless one was set; nullptr goes back to it.
    static GraphicsDevice& current();
    static void Set(std::shared_ptr<GraphicsDevice> device);
};

} // namespace Engine
