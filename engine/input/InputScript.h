#pragma once

#include <string>
#include <vector>

#include "engine/input/InputEvent.h"

namespace Engine {

// A headless run's input: raw events, each due at a frame counted from the frame after Input::Play (frame 0 is
// the next frame). Fingers are named by any number, as a platform names them; Input maps them to small ids.
//
//     InputScript script;
//     script.Down(0, 7, {960, 540}).Move(1, 7, {980, 540}).Up(2, 7, {990, 540});
//     Input::Play(script);
class InputScript {
public:
    struct Entry {
        int frame = 0;
        InputEvent event;
    };

    InputScript& Down(int frame, long long finger, Vector2 position);
    InputScript& Move(int frame, long long finger, Vector2 position);
    InputScript& Up(int frame, long long finger, Vector2 position);
    InputScript& Cancel(int frame, long long finger);
    InputScript& KeyDown(int frame, KeyCode key);
    InputScript& KeyUp(int frame, KeyCode key);
    InputScript& Text(int frame, std::string text);
    InputScript& Add(int frame, InputEvent event);

    const std::vector<Entry>& entries() const { return _entries; }

private:
    std::vector<Entry> _entries;
};

} // namespace Engine
