#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/math/Vector2.h"

namespace Engine::UI {

enum class PointerPhase { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };

// One finger (or the mouse as finger 0) in one frame: its small id, its position in screen pixels from the bottom
// left and its phase.
struct PointerSample {
    int pointerId = 0;
    Vector2 position;
    PointerPhase phase = PointerPhase::Began;
};

// Keys that editing a text field reacts to.
enum class UIKey { Backspace, Delete, Left, Right, Home, End, Return, KeypadEnter, Escape };

// The input the UI reads in one frame.
struct UIInputFrame {
    std::vector<PointerSample> pointers;
    // Mouse wheel movement this frame (y: away from the user is positive), at the mouse position.
    Vector2 scrollDelta;
    Vector2 scrollPosition;
    // Text typed this frame (UTF-8) and the editing keys that went down.
    std::string text;
    std::vector<UIKey> keysDown;

    void Clear() {
        pointers.clear();
        scrollDelta = Vector2::zero();
        text.clear();
        keysDown.clear();
    }
};

// Where the event system gets its input: a source, by default the engine's Input (touches with the mouse as finger
// 0, the wheel, typed text and editing keys of the frame), plus input injected by tests and the UI driver, which is
// read in the next frame. The frame's input is gathered once per frame, at the first read. Asking for text input
// starts the platform's text input through Input::SetTextInputActive unless another listener is set.
class UIInput {
public:
    using Source = std::function<void(UIInputFrame&)>;

    static void SetSource(Source source);
    static void InjectPointer(const PointerSample& sample);
    static void InjectScroll(const Vector2& position, const Vector2& delta);
    static void InjectText(const std::string& text);
    static void InjectKey(UIKey key);

    // This frame's input.
    static const UIInputFrame& Current();

    // An input field is being edited: the platform should deliver typed text (SDL text input).
    static void SetTextInputWanted(bool wanted);
    static bool textInputWanted();
    // Told when textInputWanted changes (by default Input::SetTextInputActive).
    static void SetTextInputListener(std::function<void(bool)> listener);
};

} // namespace Engine::UI
