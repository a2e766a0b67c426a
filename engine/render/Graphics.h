#pragma once

#include <memory>
#include <optional>

#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/RectInt.h"

namespace Engine {

class Material;
class MaterialPropertyBlock;
class Mesh;
class RenderTexture;
class Texture2D;

// Immediate drawing outside the cameras: blits between textures, meshes drawn now, reading pixels back. Draws go to
// RenderTexture::active() (the screen when null). Main thread only; the null device draws nothing and reads back
// transparent black.
class Graphics {
public:
    // Draws `source` (a Texture2D or RenderTexture, as "_MainTex") over the whole of `dest` (the screen when null)
    // through `material`: pass `pass`, or every pass in order when pass is -1. Without a material the texture is
    // copied. `dest` becomes the active render texture.
    static void Blit(const std::shared_ptr<Object>& source, const std::shared_ptr<RenderTexture>& dest,
                     const Material* material = nullptr, int pass = -1);
    static void Blit(const std::shared_ptr<Object>& source, const std::shared_ptr<RenderTexture>& dest,
                     const std::shared_ptr<Material>& material, int pass = -1) {
        Blit(source, dest, material.get(), pass);
    }

    // Draws a mesh now into the active target with the view and projection last set (SetViewProjection or
    // LoadPixelMatrix).
    static void DrawMeshNow(const Mesh& mesh, const Matrix4x4& matrix, const Material& material, int pass = 0,
                            const MaterialPropertyBlock* block = nullptr);
    static void SetViewProjection(const Matrix4x4& view, const Matrix4x4& projection);
    // Pixel coordinates of the active target: (0, 0) its bottom left corner, one unit a pixel.
    static void LoadPixelMatrix();
    // Limits draws to a pixel rectangle of the target, or lifts the limit.
    static void SetScissor(const std::optional<RectInt>& pixels);
    static void ClearRenderTarget(bool clearDepth, bool clearColor, const Color& color);

    // Copies the area `source` (pixels from the bottom left) of the active target into `dest` with its bottom left
    // corner at (destX, destY) from dest's bottom left. Parts outside either are left out, with an error logged.
    static void ReadPixels(Texture2D& dest, const RectInt& source, int destX, int destY);
};

} // namespace Engine
