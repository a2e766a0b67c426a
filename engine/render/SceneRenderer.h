#pragma once

#include <functional>

#include "engine/render/RenderBackend.h"

namespace Engine {

class Camera;

// The render backend of a window: every frame it draws each enabled camera in order of depth (lower first) into
// its target, with the camera's draw list, then the overlays (the UI) over the screen in pixel coordinates; at the
// end of the frame it takes the screen captures asked for and presents the frame. It draws through the current
// GraphicsDevice.
class SceneRenderer : public RenderBackend {
public:
    void Render() override;
    void EndOfFrame() override;

    // Draws one camera now into its target.
    static void RenderCamera(Camera& camera);

    // Drawn after the cameras, lower orders first, with the screen as target and Graphics::LoadPixelMatrix set.
    // The returned id removes it again.
    static int AddOverlay(int order, std::function<void()> draw);
    static void RemoveOverlay(int id);
};

} // namespace Engine
