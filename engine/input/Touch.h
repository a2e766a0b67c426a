#pragma once

#include "engine/math/Vector2.h"

namespace Engine {

// Where a touch is in its life. A touch begins, moves or stands still for any number of frames, and ends (finger
// lifted) or is cancelled (the system took it away, for example when the window lost focus).
enum class TouchPhase { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };

// One finger on the screen in this frame. Positions are in pixels from the bottom left of the window.
struct Touch {
    // A small id, the lowest one free when the touch began (0 to 19); free again in the frame after it ended.
    int fingerId = 0;
    Vector2 position;
    // Where the touch began.
    Vector2 rawPosition;
    // How far it moved since the frame it was last reported in.
    Vector2 deltaPosition;
    // Seconds since the frame it was last reported in; 0 in the frame it began.
    float deltaTime = 0.0f;
    int tapCount = 1;
    TouchPhase phase = TouchPhase::Began;
};

} // namespace Engine
