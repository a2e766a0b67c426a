/*
 * Gathers one frame of UI input at the first read and hands out the same snapshot until the frame
 * count changes. The source fills the snapshot first, then the injected input is merged in and its
 * queue emptied. Both frames live in one shared State, which also remembers whether text input is
 * wanted, so that the listener hears of changes and not of repeated requests.
 */
#include "engine/ui/UIInput.h"

#include "engine/core/StaticReset.h"
#include "engine/input/Input.h"
#include "engine/time/Time.h"

namespace Engine::UI {
namespace {

// The engine's input of this frame: every touch (the mouse is finger 0), the wheel, typed text and editing keys.
void FromPlatform(UIInputFrame& frame) {
    for (const Touch& touch : Input::touches()) {
        // The cast keeps the number, so the engine's touch phases have to be numbered as
        // PointerPhase is.
        frame.pointers.push_back({touch.fingerId, touch.position, static_cast<PointerPhase>(touch.phase)});
    }
    frame.scrollDelta = Input::mouseScrollDelta();
    Vector3 mouse = Input::mousePosition();
    frame.scrollPosition = {mouse.x, mouse.y};
    for (char c : Input::inputString()) {
        if (c == '\b') {
            frame.keysDown.push_back(UIKey::Backspace);
        } else if (c == '\n') {
            frame.keysDown.push_back(UIKey::Return);
        } else {
            // Bytes of a multi-byte UTF-8 character are 0x80 or above, so they never match the two
            // control characters and pass through in order.
            frame.text.push_back(c);
        }
    }
    const std::pair<KeyCode, UIKey> keys[] = {{KeyCode::Delete, UIKey::Delete},    {KeyCode::LeftArrow, UIKey::Left},
                                              {KeyCode::RightArrow, UIKey::Right}, {KeyCode::Home, UIKey::Home},
                                              {KeyCode::End, UIKey::End},          {KeyCode::Escape, UIKey::Escape}};
    for (const auto& [code, key] : keys) {
        if (Input::GetKeyDown(code)) {
            frame.keysDown.push_back(key);
        }
    }
}

struct State {
    UIInput::Source source = FromPlatform;
    UIInputFrame injected;
    UIInputFrame current;
    int frame = -1;
    bool textWanted = false;
    std::function<void(bool)> textListener = [](bool wanted) { Input::SetTextInputActive(wanted); };
};

State& S() {
    // The reset sets the frame number to -1, so the next read gathers again. The source and the
    // listener stay as they were set.
    static State& state = StaticReset::MakeState<State>("Engine::UI::UIInput", [](State& s) {
        s.injected.Clear();
        s.current.Clear();
        s.frame = -1;
        s.textWanted = false;
    });
    return state;
}

} // namespace

void UIInput::SetSource(Source source) {
    S().source = std::move(source);
}

void UIInput::InjectPointer(const PointerSample& sample) {
    S().injected.pointers.push_back(sample);
}

void UIInput::InjectScroll(const Vector2& position, const Vector2& delta) {
    S().injected.scrollPosition = position;
    // Scrolls injected before the same read add up at the last position given: deltas of 1 and 2
    // arrive as 3.
    S().injected.scrollDelta += delta;
}

void UIInput::InjectText(const std::string& text) {
    S().injected.text += text;
}

void UIInput::InjectKey(UIKey key) {
    S().injected.keysDown.push_back(key);
}

const UIInputFrame& UIInput::Current() {
    State& s = S();
    int frame = Time::frameCount();
    if (s.frame != frame) {
        // Stored before the source runs, so a source that calls Current() gets the partly filled
        // frame instead of recursing.
        s.frame = frame;
        s.current.Clear();
        if (s.source) {
            s.source(s.current);
        }
        UIInputFrame& injected = s.injected;
        s.current.pointers.insert(s.current.pointers.end(), injected.pointers.begin(), injected.pointers.end());
        // A non-zero injected scroll replaces the source's wheel movement, while pointers, text
        // and keys are appended to the source's.
        if (injected.scrollDelta.x != 0.0f || injected.scrollDelta.y != 0.0f) {
            s.current.scrollDelta = injected.scrollDelta;
            s.current.scrollPosition = injected.scrollPosition;
        }
        s.current.text += injected.text;
        s.current.keysDown.insert(s.current.keysDown.end(), injected.keysDown.begin(), injected.keysDown.end());
        // Input injected before a frame's first read is part of that frame; injected later, it
        // waits for the next one.
        injected.Clear();
    }
    return s.current;
}

void UIInput::SetTextInputWanted(bool wanted) {
    State& s = S();
    if (s.textWanted != wanted) {
        s.textWanted = wanted;
        if (s.textListener) {
            s.textListener(wanted);
        }
    }
}

bool UIInput::textInputWanted() {
    return S().textWanted;
}

void UIInput::SetTextInputListener(std::function<void(bool)> listener) {
    S().textListener = std::move(listener);
}

} // namespace Engine::UI
