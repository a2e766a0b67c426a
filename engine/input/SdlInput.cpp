/*
 * Converts SDL events into InputEvents and queues them for the engine's next frame. Feed runs
 * Translate, which picks the conversion by event type, and hands the results to Input::Queue in
 * order. Positions go through one of two conversions, because SDL gives mouse positions in window
 * points and finger positions as fractions of the window. Both read the same stored window size,
 * so SetWindowSize has to be called again whenever the window changes, before later events are
 * translated.
 */
#include "engine/input/SdlInput.h"

#include <SDL2/SDL_touch.h>

#include "engine/core/StaticReset.h"
#include "engine/device/Screen.h"
#include "engine/input/Input.h"

namespace Engine {
namespace {

// While set is false the four sizes are ignored and CurrentSize asks Screen instead.
struct WindowSize {
    bool set = false;
    int pointsWidth = 0;
    int pointsHeight = 0;
    int pixelsWidth = 0;
    int pixelsHeight = 0;
};

// The reference is obtained on the first call and kept. The callback goes through Reset, which
// calls this function again, so it may only run once the static has been initialised.
WindowSize& Size() {
    static WindowSize& state =
        StaticReset::MakeState<WindowSize>("Engine::SdlInput", [](WindowSize&) { SdlInput::Reset(); });
    return state;
}

void CurrentSize(int& pointsW, int& pointsH, int& pixelsW, int& pixelsH) {
    const WindowSize& s = Size();
    if (s.set) {
        pointsW = s.pointsWidth;
        pointsH = s.pointsHeight;
        pixelsW = s.pixelsWidth;
        pixelsH = s.pixelsHeight;
    } else {
        pointsW = pixelsW = Screen::width();
        pointsH = pixelsH = Screen::height();
    }
}

// Window points, top-left origin -> drawable pixels, bottom-left origin.
Vector2 FromWindowPoint(int x, int y) {
    int pw = 0, ph = 0, xw = 0, xh = 0;
    CurrentSize(pw, ph, xw, xh);
    // The scale is pixels per point, and a window without a size falls back to 1 to avoid dividing
    // by zero. With 800 by 600 points over 1600 by 1200 pixels, point (100, 80) becomes (200, 1200
    // - 160) = (200, 1040).
    float sx = pw > 0 ? static_cast<float>(xw) / static_cast<float>(pw) : 1.0f;
    float sy = ph > 0 ? static_cast<float>(xh) / static_cast<float>(ph) : 1.0f;
    return Vector2(static_cast<float>(x) * sx, static_cast<float>(xh) - static_cast<float>(y) * sy);
}

// Normalised touch coordinates (0..1 over the window, top-left origin) -> drawable pixels, bottom-left origin.
Vector2 FromNormalised(float x, float y) {
    int pw = 0, ph = 0, xw = 0, xh = 0;
    CurrentSize(pw, ph, xw, xh);
    // Fractions need only the pixel size, so the size in points is fetched but not used. On 1920
    // by 1080 pixels, (0.5, 0.25) becomes (960, 0.75 * 1080) = (960, 810).
    return Vector2(x * static_cast<float>(xw), (1.0f - y) * static_cast<float>(xh));
}

// SDL numbers the middle button before the right one, so the numbers are mapped by case instead of
// by subtraction. Other buttons give -1, which Translate drops.
int ToButton(Uint8 sdlButton) {
    switch (sdlButton) {
    case SDL_BUTTON_LEFT:
        return 0;
    case SDL_BUTTON_RIGHT:
        return 1;
    case SDL_BUTTON_MIDDLE:
        return 2;
    default:
        return -1;
    }
}

} // namespace

void SdlInput::SetWindowSize(int pointsWidth, int pointsHeight, int pixelsWidth, int pixelsHeight) {
    WindowSize& s = Size();
    s.set = true;
    s.pointsWidth = pointsWidth;
    s.pointsHeight = pointsHeight;
    s.pixelsWidth = pixelsWidth;
    s.pixelsHeight = pixelsHeight;
}

// Appends to out without clearing it. The result says whether the event was of an input kind, not
// whether anything was appended: extra mouse buttons, key repeats and unmapped keys return true
// and add nothing.
bool SdlInput::Translate(const SDL_Event& event, std::vector<InputEvent>& out) {
    using Type = InputEvent::Type;
    switch (event.type) {
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        Type type = event.type == SDL_FINGERDOWN ? Type::PointerDown
                    : event.type == SDL_FINGERUP ? Type::PointerUp
                                                 : Type::PointerMove;
        out.push_back(InputEvent::Pointer(type, static_cast<long long>(event.tfinger.fingerId),
                                          FromNormalised(event.tfinger.x, event.tfinger.y)));
        return true;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        int button = ToButton(event.button.button);
        if (button < 0) {
            return true;
        }
        InputEvent e = InputEvent::Mouse(event.type == SDL_MOUSEBUTTONDOWN ? Type::MouseDown : Type::MouseUp, button,
                                         FromWindowPoint(event.button.x, event.button.y));
        // The mark lets Input move the mouse without making a second touch beside the finger's
        // own.
        e.fromTouch = event.button.which == SDL_TOUCH_MOUSEID;
        out.push_back(e);
        return true;
    }
    case SDL_MOUSEMOTION: {
        InputEvent e = InputEvent::Mouse(Type::MouseMove, 0, FromWindowPoint(event.motion.x, event.motion.y));
        e.fromTouch = event.motion.which == SDL_TOUCH_MOUSEID;
        out.push_back(e);
        return true;
    }
    case SDL_MOUSEWHEEL: {
        if (event.wheel.which == SDL_TOUCH_MOUSEID) {
            return true;
        }
        InputEvent e;
        e.type = Type::MouseWheel;
        // A flipped wheel reports both axes with the opposite sign, so a y of 1 is turned into -1
        // here.
        float sign = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
        e.delta = Vector2(static_cast<float>(event.wheel.x) * sign, static_cast<float>(event.wheel.y) * sign);
        out.push_back(e);
        return true;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        // A held key sends further key-down events with repeat set; passing them on would look
        // like new presses.
        if (event.key.repeat != 0) {
            return true;
        }
        KeyCode key = ToKeyCode(event.key.keysym.sym);
        if (key != KeyCode::None) {
            out.push_back(InputEvent::Key(event.type == SDL_KEYDOWN ? Type::KeyDown : Type::KeyUp, key));
        }
        return true;
    }
    case SDL_TEXTINPUT:
        out.push_back(InputEvent::TextInput(event.text.text));
        return true;
    case SDL_TEXTEDITING:
        out.push_back(InputEvent::TextInput(event.edit.text, Type::Composition));
        return true;
    default:
        return false;
    }
}

// One SDL event makes at most one InputEvent, and an event that is not input queues nothing and
// returns false.
bool SdlInput::Feed(const SDL_Event& event) {
    std::vector<InputEvent> events;
    bool handled = Translate(event, events);
    for (const InputEvent& e : events) {
        Input::Queue(e);
    }
    return handled;
}

// Letters, digits and F1 to F12 are mapped by their distance from the start of the run, which
// needs KeyCode to list them consecutively in the same order. SDLK_c is 2 past SDLK_a, so it
// becomes KeyCode::A + 2. Keys without an entry become None, which Translate does not queue.
KeyCode SdlInput::ToKeyCode(SDL_Keycode key) {
    if (key >= SDLK_a && key <= SDLK_z) {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (key - SDLK_a));
    }
    if (key >= SDLK_0 && key <= SDLK_9) {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (key - SDLK_0));
    }
    if (key >= SDLK_F1 && key <= SDLK_F12) {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (key - SDLK_F1));
    }
    switch (key) {
    case SDLK_BACKSPACE:
        return KeyCode::Backspace;
    case SDLK_TAB:
        return KeyCode::Tab;
    case SDLK_RETURN:
        return KeyCode::Return;
    case SDLK_KP_ENTER:
        return KeyCode::KeypadEnter;
    case SDLK_ESCAPE:
        return KeyCode::Escape;
    case SDLK_SPACE:
        return KeyCode::Space;
    case SDLK_DELETE:
        return KeyCode::Delete;
    case SDLK_UP:
        return KeyCode::UpArrow;
    case SDLK_DOWN:
        return KeyCode::DownArrow;
    case SDLK_RIGHT:
        return KeyCode::RightArrow;
    case SDLK_LEFT:
        return KeyCode::LeftArrow;
    case SDLK_INSERT:
        return KeyCode::Insert;
    case SDLK_HOME:
        return KeyCode::Home;
    case SDLK_END:
        return KeyCode::End;
    case SDLK_PAGEUP:
        return KeyCode::PageUp;
    case SDLK_PAGEDOWN:
        return KeyCode::PageDown;
    case SDLK_LSHIFT:
        return KeyCode::LeftShift;
    case SDLK_RSHIFT:
        return KeyCode::RightShift;
    case SDLK_LCTRL:
        return KeyCode::LeftControl;
    case SDLK_RCTRL:
        return KeyCode::RightControl;
    case SDLK_LALT:
        return KeyCode::LeftAlt;
    case SDLK_RALT:
        return KeyCode::RightAlt;
    default:
        return KeyCode::None;
    }
}

// Clears set as well, so positions are scaled by the Screen's size until SetWindowSize is called
// again.
void SdlInput::Reset() {
    Size() = WindowSize();
}

} // namespace Engine
