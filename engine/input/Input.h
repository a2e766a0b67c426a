#pragma once

#include <string>
#include <vector>

#include "engine/input/InputEvent.h"
#include "engine/input/InputScript.h"
#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace Engine {

// This frame's input: touches, the mouse, keys and typed text. The values change once per frame, in the
// platform-event phase of the frame loop, from the raw events queued since the last frame (by the desktop host's
// SDL translation, by a headless InputScript, or by Queue).
//
// Touches: every finger gets the lowest small id (0 to 19) not held by another touch; an id is free again in the
// frame after its touch ended. A finger that goes down and up within one frame is reported as Began in that frame
// and Ended in the next, so no tap is lost. With the setting "MouseAsTouch" (on by default) the left mouse button
// is a finger too (the first free id, so 0 when no finger is down). Keys and mouse buttons pressed and released in
// one frame are down (and held) in that frame and up in the next.
//
// Main thread only.
class Input {
public:
    static constexpr int kMaxTouches = 20;
    // The source number of the mouse's touch.
    static constexpr long long kMouseSource = -1;

    static int touchCount();
    // Throws ArgumentOutOfRangeException outside [0, touchCount).
    static Touch GetTouch(int index);
    static const std::vector<Touch>& touches();
    static bool touchSupported() { return true; }
    static bool multiTouchEnabled() { return true; }

    // In pixels from the bottom left; z is 0.
    static Vector3 mousePosition();
    static Vector2 mouseScrollDelta();
    static bool mousePresent() { return true; }
    // Buttons 0 (left), 1 (right), 2 (middle).
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);

    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    static bool anyKey();
    static bool anyKeyDown();

    // The text typed in this frame; backspace adds '\b' and return adds '\n'.
    static const std::string& inputString();
    // The text an input method is composing, not yet committed.
    static const std::string& compositionString();
    // Input fields ask for text input while they edit; the desktop host starts and stops the platform's text input
    // (and its on-screen keyboard or input method) to match.
    static void SetTextInputActive(bool active);
    static bool textInputActive();

    // Adds a raw event to those of the next frame.
    static void Queue(const InputEvent& event);
    // Plays a script: its frame 0 events arrive in the next frame, frame 1 in the one after, and so on.
    static void Play(const InputScript& script);
    // Whether scripted events are still waiting.
    static bool isScriptPlaying();

    // The platform-event phase of the frame loop: moves every value to this frame.
    static void BeginFrame();
    static void Reset();
};

} // namespace Engine
