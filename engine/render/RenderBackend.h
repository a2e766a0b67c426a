#pragma once

#include <memory>

namespace Engine {

// What draws the frame. The frame loop calls Render after the deferred destroys (phase 10) and EndOfFrame after the
// end-of-frame routines (phase 11, where a screen capture asked for during the frame is taken). The null backend,
// used headless and until a window exists, keeps everything and draws nothing.
class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    virtual void Render() {}
    virtual void EndOfFrame() {}

    // The backend in use; a null backend unless one was set. Setting nullptr goes back to the null backend.
    static void Set(std::shared_ptr<RenderBackend> backend);
    static RenderBackend& current();
};

} // namespace Engine
