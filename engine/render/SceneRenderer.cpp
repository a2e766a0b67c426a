/*
 * Builds a frame in layers: a black screen, then the cameras, then the overlay callbacks. Render
 * hands each camera to RenderCamera, which sets target, viewport and matrices on the device before
 * it sends the sorted draw items. The overlays sit in one shared list that AddOverlay keeps in
 * order and Render walks from front to back. EndOfFrame belongs after Render, as it captures and
 * presents what Render has drawn.
 */
#include "engine/render/SceneRenderer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/StaticReset.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/Graphics.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/ScreenCapture.h"

namespace Engine {
namespace {

struct Overlay {
    int id = 0;
    int order = 0;
    std::function<void()> draw;
};

struct OverlayState {
    std::vector<Overlay> overlays;
    int nextId = 1;
};

OverlayState& Overlays() {
    static OverlayState& state = StaticReset::MakeState<OverlayState>("Engine::SceneRenderer");
    return state;
}

// Rounds the edges, not the size, so rectangles that touch still share an edge. With x 0.4 and
// width 10.2 the edges 0.4 and 10.6 become 0 and 11, and a neighbour starting at 10.6 also starts
// at 11.
RectInt Round(const Rect& r) {
    int x0 = static_cast<int>(std::lround(r.x));
    int y0 = static_cast<int>(std::lround(r.y));
    int x1 = static_cast<int>(std::lround(r.x + r.width));
    int y1 = static_cast<int>(std::lround(r.y + r.height));
    return RectInt(x0, y0, x1 - x0, y1 - y0);
}

} // namespace

void SceneRenderer::RenderCamera(Camera& camera) {
    GraphicsDevice& device = GraphicsDevice::current();
    RenderTexture::SetActive(camera.targetTexture());
    device.SetRenderTarget(camera.targetTexture().get());
    RectInt viewport = Round(camera.pixelRect());
    if (viewport.width <= 0 || viewport.height <= 0) {
        return;
    }
    device.SetViewport(viewport);
    // The scissor keeps the clear inside this camera's rectangle, so what other cameras drew
    // elsewhere in the target stays; it is lifted again before the draws.
    device.SetScissor(viewport);
    switch (camera.clearFlags()) {
    case CameraClearFlags::Skybox:
    case CameraClearFlags::SolidColor:
        device.Clear(true, true, camera.backgroundColor());
        break;
    case CameraClearFlags::Depth:
        device.Clear(false, true, camera.backgroundColor());
        break;
    case CameraClearFlags::Nothing:
        break;
    }
    device.SetScissor(std::nullopt);
    device.SetViewProjection(camera.worldToCameraMatrix(), camera.projectionMatrix());

    std::vector<DrawItem> items = DrawList::Collect(camera);
    DrawList::Sort(items);
    for (const DrawItem& item : items) {
        for (int pass = 0; pass < item.material->passCount(); ++pass) {
            DrawCall call;
            call.mesh = item.mesh;
            call.objectToWorld = item.objectToWorld;
            call.material = item.material;
            call.pass = pass;
            call.block = item.block;
            call.rendererValues = item.rendererValues;
            device.Draw(call);
        }
    }
}

void SceneRenderer::Render() {
    GraphicsDevice& device = GraphicsDevice::current();
    device.BeginFrame();
    RenderTexture::CollectUnusedTemporaries();
    auto previous = RenderTexture::active();

    device.SetRenderTarget(nullptr);
    device.SetScissor(std::nullopt);
    device.Clear(true, true, Color::black());

    std::vector<Camera*> cameras = Camera::allCameras();
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](const Camera* a, const Camera* b) { return a->depth() < b->depth(); });
    for (Camera* camera : cameras) {
        Debug::CatchAndLog([camera] { RenderCamera(*camera); });
    }

    // A copy, because a callback may add or remove overlays while the loop runs. One removed
    // meanwhile is still drawn this frame, and one added waits for the next.
    std::vector<Overlay> overlays = Overlays().overlays;
    if (!overlays.empty()) {
        RenderTexture::SetActive(nullptr);
        // The last camera may have left a texture as the target, so the screen is set again.
        device.SetRenderTarget(nullptr);
        device.SetScissor(std::nullopt);
        Graphics::LoadPixelMatrix();
        for (const Overlay& overlay : overlays) {
            Debug::CatchAndLog(overlay.draw);
        }
        device.SetScissor(std::nullopt);
    }
    RenderTexture::SetActive(previous);
}

void SceneRenderer::EndOfFrame() {
    // Captures read the screen, so they must come before Present, after which the drawn picture
    // need not be there any more.
    ScreenCapture::EndOfFrame();
    GraphicsDevice::current().Present();
}

int SceneRenderer::AddOverlay(int order, std::function<void()> draw) {
    OverlayState& s = Overlays();
    int id = s.nextId++;
    Overlay overlay{id, order, std::move(draw)};
    // Finds the first overlay with a greater order, so equal orders are drawn in the order they
    // were added: 5 put into 0, 5, 10 lands just before 10. The search relies on the list being
    // sorted.
    auto at = std::upper_bound(s.overlays.begin(), s.overlays.end(), order,
                               [](int o, const Overlay& existing) { return o < existing.order; });
    s.overlays.insert(at, std::move(overlay));
    return id;
}

void SceneRenderer::RemoveOverlay(int id) {
    std::erase_if(Overlays().overlays, [id](const Overlay& o) { return o.id == id; });
}

} // namespace Engine
