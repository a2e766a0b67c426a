/*
 * Draws full-target copies and single meshes, clears, and reads pixels back, by turning static
 * calls into work for the current GraphicsDevice. The target is whatever RenderTexture::active()
 * gives, null meaning the screen; drawing, scissor, clear and readback calls bind it again before
 * acting. View, projection and scissor are handed straight to the device, so callers set the
 * matrices before DrawMeshNow. Blit differs: it makes its destination active and replaces the
 * matrices and scissor, and puts none of these back.
 */
#include "engine/render/Graphics.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Exceptions.h"
#include "engine/core/StaticReset.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderTexture.h"
#include "engine/resources/Texture2D.h"

namespace Engine {
namespace {

struct GraphicsState {
    std::shared_ptr<Mesh> blitQuad;
    std::shared_ptr<Material> blitMaterial;
    // Remembers a failed shader lookup, so later blits neither search again nor repeat the error.
    bool blitMissing = false;
};

GraphicsState& State() {
    static GraphicsState& state = StaticReset::MakeState<GraphicsState>("Engine::Graphics");
    return state;
}

// A quad over (0, 0)-(1, 1) with uv matching.
const Mesh& BlitQuad() {
    auto& quad = State().blitQuad;
    if (!quad) {
        quad = Mesh::Create();
        quad->SetName("Blit Quad");
        // Corners run bottom left, top left, top right, bottom right; the uv list must keep this
        // order, since both are matched by index.
        quad->SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}});
        quad->SetUVs(0, std::vector<Vector2>{{0, 0}, {0, 1}, {1, 1}, {1, 0}});
        quad->SetTriangles({0, 1, 2, 2, 3, 0});
    }
    return *quad;
}

// Returns null when the shader is missing, which Blit takes as nothing to draw. The pointer is
// borrowed from the shared state.
const Material* BlitMaterial() {
    GraphicsState& s = State();
    if (!s.blitMaterial && !s.blitMissing) {
        if (auto shader = Shader::Find("Hidden/Blit")) {
            s.blitMaterial = Material::Create(shader);
        } else {
            s.blitMissing = true;
            Debug::LogError("Graphics.Blit: the shader Hidden/Blit is missing");
        }
    }
    return s.blitMaterial.get();
}

Vector2Int TargetSize(const RenderTexture* target) {
    return target != nullptr ? Vector2Int(target->width(), target->height()) : GraphicsDevice::current().screenSize();
}

void BindActive() {
    GraphicsDevice::current().SetRenderTarget(RenderTexture::active().get());
}

} // namespace

// A negative pass draws every pass of the material in order, while a pass at or past passCount()
// is logged and skipped. A null material selects the built-in one.
void Graphics::Blit(const std::shared_ptr<Object>& source, const std::shared_ptr<RenderTexture>& dest,
                    const Material* material, int pass) {
    if (source && !IsTexture(source.get())) {
        throw ArgumentException("Graphics.Blit: the source is not a texture");
    }
    // Comes before the null-device return, so the active target changes even when nothing can be
    // drawn.
    RenderTexture::SetActive(dest);
    GraphicsDevice& device = GraphicsDevice::current();
    if (device.isNull()) {
        return;
    }
    const Material* used = material != nullptr ? material : BlitMaterial();
    if (used == nullptr) {
        return;
    }
    if (pass >= used->passCount()) {
        Debug::LogError("Graphics.Blit: the material " + used->name() + " has no pass " + std::to_string(pass));
        return;
    }
    device.SetRenderTarget(dest.get());
    device.SetScissor(std::nullopt);
    // The projection spans 0 to 1 on both axes, so the unit quad covers the whole target whatever
    // its size.
    device.SetViewProjection(Matrix4x4::identity(), Matrix4x4::Ortho(0, 1, 0, 1, -1, 1));
    // Each draw call holds a pointer to these values, so they must outlive the loop.
    ShaderValueSet values;
    values.Set(Material::MainTexId(), ShaderValue::Texture(source));
    int first = pass < 0 ? 0 : pass;
    // With three passes, -1 gives 0 to 2 and 1 gives just 1; with no passes, -1 gives 0 to -1 and
    // the loop does not run.
    int last = pass < 0 ? used->passCount() - 1 : pass;
    for (int p = first; p <= last; ++p) {
        DrawCall call;
        call.mesh = &BlitQuad();
        call.material = used;
        call.pass = p;
        call.rendererValues = &values;
        device.Draw(call);
    }
}

void Graphics::DrawMeshNow(const Mesh& mesh, const Matrix4x4& matrix, const Material& material, int pass,
                           const MaterialPropertyBlock* block) {
    GraphicsDevice& device = GraphicsDevice::current();
    if (device.isNull()) {
        return;
    }
    // Unlike in Blit, a negative pass is an error here, not a request for all passes.
    if (pass < 0 || pass >= material.passCount()) {
        Debug::LogError("Graphics.DrawMeshNow: the material " + material.name() + " has no pass " +
                        std::to_string(pass));
        return;
    }
    BindActive();
    DrawCall call;
    call.mesh = &mesh;
    call.objectToWorld = matrix;
    call.material = &material;
    call.pass = pass;
    call.block = block;
    device.Draw(call);
}

void Graphics::SetViewProjection(const Matrix4x4& view, const Matrix4x4& projection) {
    GraphicsDevice::current().SetViewProjection(view, projection);
}

// Makes one unit equal one pixel of the active target. The size is taken at the time of the call,
// so call it again after switching to a target of another size.
void Graphics::LoadPixelMatrix() {
    Vector2Int size = TargetSize(RenderTexture::active().get());
    SetViewProjection(Matrix4x4::identity(),
                      Matrix4x4::Ortho(0, static_cast<float>(size.x), 0, static_cast<float>(size.y), -100000, 100000));
}

void Graphics::SetScissor(const std::optional<RectInt>& pixels) {
    BindActive();
    GraphicsDevice::current().SetScissor(pixels);
}

void Graphics::ClearRenderTarget(bool clearDepth, bool clearColor, const Color& color) {
    BindActive();
    // The device takes colour before depth, the reverse of this method's own order.
    GraphicsDevice::current().Clear(clearColor, clearDepth, color);
}

void Graphics::ReadPixels(Texture2D& dest, const RectInt& source, int destX, int destY) {
    Vector2Int size = TargetSize(RenderTexture::active().get());
    // The part of the source inside the target that also lands inside the destination.
    int x0 = std::max({source.xMin(), 0, source.xMin() - destX});
    // For example, a source starting at -2 and 10 wide, read to destX 0 of an 8 wide texture from
    // a large target, is cut to 0 up to 6.
    int y0 = std::max({source.yMin(), 0, source.yMin() - destY});
    int x1 = std::min({source.xMax(), size.x, source.xMin() + dest.width() - destX});
    int y1 = std::min({source.yMax(), size.y, source.yMin() + dest.height() - destY});
    if (x0 != source.xMin() || y0 != source.yMin() || x1 != source.xMax() || y1 != source.yMax()) {
        // Logged, but the part that does fit is still copied.
        Debug::LogError("Graphics.ReadPixels: the area reaches outside the render target or the texture");
    }
    if (x1 <= x0 || y1 <= y0) {
        return;
    }
    RectInt area(x0, y0, x1 - x0, y1 - y0);
    BindActive();
    std::vector<std::uint8_t> read;
    GraphicsDevice::current().ReadPixels(area, read);

    const size_t row = static_cast<size_t>(area.width) * 4;
    // Equal sizes also mean the area lands at the texture's origin, because the clipping above
    // keeps it inside the texture; no offset is needed.
    if (area.width == dest.width() && area.height == dest.height()) {
        // The whole texture: turn the rows over in place (the target's first row is the bottom one).
        for (int top = 0, bottom = area.height - 1; top < bottom; ++top, --bottom) {
            std::swap_ranges(read.begin() + static_cast<std::ptrdiff_t>(row * static_cast<size_t>(top)),
                             read.begin() + static_cast<std::ptrdiff_t>(row * static_cast<size_t>(top + 1)),
                             read.begin() + static_cast<std::ptrdiff_t>(row * static_cast<size_t>(bottom)));
        }
        dest.SetPixels(std::move(read));
        return;
    }
    // Starts from the present pixels so that those outside the area keep their values.
    std::vector<std::uint8_t> pixels = dest.pixels();
    for (int r = 0; r < area.height; ++r) {
        // Adding what was clipped off the source's low edge keeps the remaining pixels where they
        // would have landed unclipped.
        int dy = destY + (area.y - source.yMin()) + r; // row from dest's bottom
        int dx = destX + (area.x - source.xMin());
        // Texture rows are stored top first: with height 4 and dy 1, the row goes to index 2.
        size_t top = static_cast<size_t>(dest.height() - 1 - dy);
        std::memcpy(pixels.data() + (top * static_cast<size_t>(dest.width()) + static_cast<size_t>(dx)) * 4,
                    read.data() + row * static_cast<size_t>(r), row);
    }
    dest.SetPixels(std::move(pixels));
}

} // namespace Engine
