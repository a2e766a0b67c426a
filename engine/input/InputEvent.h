#pragma once

#include <string>

#include "engine/input/KeyCode.h"
#include "engine/math/Vector2.h"

namespace Engine {

// One raw input happening, as the platform (SDL) or a headless script reports it. Input turns a frame's events
// into that frame's touches, buttons, keys and text. Positions are in pixels from the bottom left of the window.
struct InputEvent {
    enum class Type {
        PointerDown,   // a finger touched (source: the platform's finger id)
        PointerMove,   // it moved
        PointerUp,     // it was lifted
        PointerCancel, // the system took it away
        MouseDown,     // a mouse button was pressed (button 0 left, 1 right, 2 middle)
        MouseUp,
        MouseMove,
        MouseWheel, // scroll: delta
        KeyDown,
        KeyUp,
        Text,        // committed text input (UTF-8)
        Composition, // the text being composed by an input method, replacing the previous one
        CancelAll,   // every touch is cancelled and every key and button released (focus lost)
    };

    Type type = Type::PointerMove;
    long long source = 0;
    Vector2 position;
    Vector2 delta;
    int button = 0;
    KeyCode key = KeyCode::None;
    std::string text;
    // A mouse event the platform made up from a touch: it moves the mouse but makes no touch of its own.
    bool fromTouch = false;

    static InputEvent Pointer(Type type, long long source, Vector2 position) {
        InputEvent e;
        e.type = type;
        e.source = source;
        e.position = position;
        return e;
    }
    static InputEvent Mouse(Type type, int button, Vector2 position) {
        InputEvent e;
        e.type = type;
        e.button = button;
        e.position = position;
        return e;
    }
    static InputEvent Key(Type type, KeyCode key) {
        InputEvent e;
        e.type = type;
        e.key = key;
        return e;
    }
    static InputEvent TextInput(std::string text, Type type = Type::Text) {
        InputEvent e;
        e.type = type;
        e.text = std::move(text);
        return e;
    }
};

} // namespace Engine
