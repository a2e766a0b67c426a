#pragma once

#include <SDL2/SDL_events.h>

#include <vector>

#include "engine/input/InputEvent.h"
#include "engine/input/KeyCode.h"

namespace Engine {

// Turns SDL's events into the engine's raw input events: finger events (normalised coordinates) and mouse events
// (window points) become pixel positions from the bottom left of the window's drawable area; key repeats are
// dropped; mouse events that SDL made up from touches are marked so they make no touch of their own.
class SdlInput {
public:
    // The window's size in points (mouse coordinates) and in pixels (the drawable area). Until set: the Screen's
    // size for both.
    static void SetWindowSize(int pointsWidth, int pointsHeight, int pixelsWidth, int pixelsHeight);

    // The events one SDL event makes (none for events that are not input).
    static bool Translate(const SDL_Event& event, std::vector<InputEvent>& out);
    // Translates and queues for the next frame (Input::Queue). Returns whether the event was input.
    static bool Feed(const SDL_Event& event);

    static KeyCode ToKeyCode(SDL_Keycode key);
    static void Reset();
};

} // namespace Engine
