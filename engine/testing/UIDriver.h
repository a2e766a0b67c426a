#pragma once

#include <functional>
#include <string>

#include "engine/host/HeadlessHost.h"
#include "engine/math/Vector2.h"
#include "engine/ui/UIInput.h"

namespace Engine {
class GameObject;
}

namespace Engine::Testing {

// Drives the UI the way a player does, through the real event system and raycasts: a click presses a finger at the
// centre of the object named by a path and lifts it in the next frame, so covers, canvas groups and interactable
// states decide what it reaches. Paths are as GameObject::Find takes them ("Canvas/Panel/OK"); the last parts may
// name inactive objects for the read-only queries.
class UIDriver {
public:
    explicit UIDriver(HeadlessHost& host) : _step([&host] { host.Step(); }) {}
    // Any host: `step` runs one frame.
    explicit UIDriver(std::function<void()> step) : _step(std::move(step)) {}

    struct ClickResult {
        // The object exists and is active.
        bool found = false;
        // The topmost graphic under the point is the object or inside it.
        bool reached = false;
        // The path of the topmost graphic under the point ("" when nothing is there).
        std::string hit;
        explicit operator bool() const { return found && reached; }
    };

    // Presses and releases a finger on the object's centre (two frames).
    ClickResult Click(const std::string& path, int pointerId = 0);
    ClickResult ClickAt(const Vector2& screenPoint, int pointerId = 0);
    // Presses on the object's centre, moves by `delta` screen pixels over `frames` frames and lifts (frames + 2
    // frames in all). False when the object is missing or inactive.
    bool Drag(const std::string& path, const Vector2& delta, int frames = 10, int pointerId = 0);
    void DragAt(const Vector2& from, const Vector2& delta, int frames = 10, int pointerId = 0);
    // Turns the mouse wheel over the object (one frame).
    bool Scroll(const std::string& path, const Vector2& delta);
    // Clicks a text field and types (one more frame for the text).
    bool Type(const std::string& path, const std::string& text);
    void PressKey(UI::UIKey key);
    // Return: ends the editing of the focused field.
    void EndEditing() { PressKey(UI::UIKey::Return); }

    // Runs a frame and saves it as a PNG (transparent black with the null device); false when no file came out.
    bool Screenshot(const std::string& path);

    // The text of the object's text field or text (its own or its first child's); "" when there is none.
    std::string ReadText(const std::string& path) const;
    bool Exists(const std::string& path) const { return Find(path) != nullptr; }
    bool IsActive(const std::string& path) const;
    // Its selectable (button, slider, field) takes input: active, enabled, interactable and allowed by its groups.
    bool IsInteractable(const std::string& path) const;
    Vector2 ScreenCenter(const std::string& path) const;
    // The path of the topmost graphic under a screen point.
    std::string Topmost(const Vector2& screenPoint) const;

    // The object at the path, inactive ones included.
    static GameObject* Find(const std::string& path);
    static std::string PathOf(const GameObject* object);

private:
    std::function<void()> _step;
};

} // namespace Engine::Testing
