#pragma once

namespace Engine::UI {

// Draws the UI's batches (CanvasUpdate::drawList) over the cameras: an overlay of the scene renderer, one mesh per
// draw call, each with its material, its texture as "_MainTex" and its clip rectangle as a scissor. Canvases put it
// in place when they are enabled.
class UIRenderPass {
public:
    static void EnsureInstalled();
    // Draws the batches now into the active target, in pixel coordinates.
    static void Draw();
};

} // namespace Engine::UI
