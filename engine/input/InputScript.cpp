/*
 * Builds a headless run's list of timed input events: the named methods wrap their arguments in an
 * InputEvent and pass it to Add, which checks the frame, appends and returns the script for
 * chaining.
 */
#include "engine/input/InputScript.h"

#include "engine/core/Exceptions.h"

namespace Engine {

InputScript& InputScript::Down(int frame, long long finger, Vector2 position) {
    return Add(frame, InputEvent::Pointer(InputEvent::Type::PointerDown, finger, position));
}

InputScript& InputScript::Move(int frame, long long finger, Vector2 position) {
    return Add(frame, InputEvent::Pointer(InputEvent::Type::PointerMove, finger, position));
}

InputScript& InputScript::Up(int frame, long long finger, Vector2 position) {
    return Add(frame, InputEvent::Pointer(InputEvent::Type::PointerUp, finger, position));
}

// A cancel carries no place of its own, so the position is left at its default.
InputScript& InputScript::Cancel(int frame, long long finger) {
    return Add(frame, InputEvent::Pointer(InputEvent::Type::PointerCancel, finger, {}));
}

InputScript& InputScript::KeyDown(int frame, KeyCode key) {
    return Add(frame, InputEvent::Key(InputEvent::Type::KeyDown, key));
}

InputScript& InputScript::KeyUp(int frame, KeyCode key) {
    return Add(frame, InputEvent::Key(InputEvent::Type::KeyUp, key));
}

InputScript& InputScript::Text(int frame, std::string text) {
    return Add(frame, InputEvent::TextInput(std::move(text)));
}

InputScript& InputScript::Add(int frame, InputEvent event) {
    // Frame 0 is the earliest that can be asked for, and a refused entry leaves the list as it
    // was.
    if (frame < 0) {
        throw ArgumentOutOfRangeException("InputScript: a frame cannot be negative");
    }
    // Entries stay in call order and are not sorted by frame here.
    _entries.push_back(Entry{frame, std::move(event)});
    return *this;
}

} // namespace Engine
