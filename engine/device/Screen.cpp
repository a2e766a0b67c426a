/*
 * Holds the window's size, dpi, orientation and sleep timeout in one mutex-guarded state with
 * desktop defaults. Setters store what they are given without checking it, and getters read it
 * back under the same lock. StaticReset is given a function that puts the defaults back.
 */
#include "engine/device/Screen.h"

#include <mutex>

#include "engine/core/StaticReset.h"

namespace Engine {
namespace {

struct ScreenState {
    std::mutex mutex;
    int width = 1920;
    int height = 1080;
    float dpi = 96;
    ScreenOrientation orientation = ScreenOrientation::LandscapeLeft;
    int sleepTimeout = SleepTimeout::SystemSetting;
};

ScreenState& State() {
    static ScreenState& state = StaticReset::MakeState<ScreenState>("Engine::Screen", [](ScreenState& s) {
        std::lock_guard lock(s.mutex);
        // These values repeat the member initialisers of ScreenState; change both together, or a
        // reset state will differ from a fresh one.
        s.width = 1920;
        s.height = 1080;
        s.dpi = 96;
        s.orientation = ScreenOrientation::LandscapeLeft;
        s.sleepTimeout = SleepTimeout::SystemSetting;
    });
    return state;
}

} // namespace

int Screen::width() {
    std::lock_guard lock(State().mutex);
    return State().width;
}

int Screen::height() {
    std::lock_guard lock(State().mutex);
    return State().height;
}

float Screen::dpi() {
    std::lock_guard lock(State().mutex);
    return State().dpi;
}

void Screen::SetSize(int width, int height) {
    std::lock_guard lock(State().mutex);
    // Both sides change under one lock, so safeArea() cannot pair a new width with an old height.
    State().width = width;
    State().height = height;
}

void Screen::SetDpi(float dpi) {
    std::lock_guard lock(State().mutex);
    State().dpi = dpi;
}

Rect Screen::safeArea() {
    std::lock_guard lock(State().mutex);
    // Reads the fields directly: calling width() here would lock the same non-recursive mutex
    // twice.
    return Rect(0, 0, static_cast<float>(State().width), static_cast<float>(State().height));
}

ScreenOrientation Screen::orientation() {
    std::lock_guard lock(State().mutex);
    return State().orientation;
}

void Screen::SetOrientation(ScreenOrientation orientation) {
    std::lock_guard lock(State().mutex);
    State().orientation = orientation;
}

int Screen::sleepTimeout() {
    std::lock_guard lock(State().mutex);
    return State().sleepTimeout;
}

void Screen::SetSleepTimeout(int timeout) {
    std::lock_guard lock(State().mutex);
    State().sleepTimeout = timeout;
}

} // namespace Engine
