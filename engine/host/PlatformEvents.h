#pragma once

#include <functional>

namespace Engine {

// The platform's side of phase 2 of the frame loop. Pollers (the host's window events, input) run first, in the
// order they were added; then Input moves to this frame's touches, keys and text; then the focus and pause changes
// posted since the last frame are sent, in order, to every active and enabled behaviour (OnApplicationFocus /
// OnApplicationPause) and then to Application's listeners. Post from the main thread.
class PlatformEvents {
public:
    static int AddPoller(std::function<void()> poller);
    static void RemovePoller(int id);
    static void PostFocus(bool hasFocus);
    static void PostPause(bool paused);

    // Phase 2 of the frame loop.
    static void Dispatch();
    static void Reset();
};

} // namespace Engine
