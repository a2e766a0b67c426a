/*
 * Gathers focus and pause changes and hands them out at one point of the frame. Dispatch runs the
 * pollers first, then starts the input frame, and only then sends the changes, so what a poller
 * posts or queues is delivered in the same frame.
 */
#include "engine/host/PlatformEvents.h"

#include <utility>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/StaticReset.h"
#include "engine/device/Application.h"
#include "engine/input/Input.h"

namespace Engine {
namespace {

struct PendingEvent {
    bool isFocus = false;
    bool value = false;
};

struct EventState {
    std::vector<std::pair<int, std::function<void()>>> pollers;
    std::vector<PendingEvent> pending;
    int nextId = 1;
};

EventState& State() {
    static EventState& state =
        StaticReset::MakeState<EventState>("Engine::PlatformEvents", [](EventState&) { PlatformEvents::Reset(); });
    return state;
}

} // namespace

int PlatformEvents::AddPoller(std::function<void()> poller) {
    int id = State().nextId++;
    State().pollers.emplace_back(id, std::move(poller));
    return id;
}

void PlatformEvents::RemovePoller(int id) {
    std::erase_if(State().pollers, [id](const auto& entry) { return entry.first == id; });
}

void PlatformEvents::PostFocus(bool hasFocus) {
    State().pending.push_back({true, hasFocus});
}

void PlatformEvents::PostPause(bool paused) {
    State().pending.push_back({false, paused});
}

void PlatformEvents::Dispatch() {
    // Works on a copy, so a poller can add or remove pollers while it runs; the change counts from
    // the next dispatch.
    auto pollers = State().pollers;
    for (auto& [id, poller] : pollers) {
        Debug::CatchAndLog(poller);
    }
    Debug::CatchAndLog(Input::BeginFrame);
    // The list is taken out before sending, so a change posted from a callback waits for the next
    // frame instead of altering the vector being looped over.
    auto pending = std::move(State().pending);
    State().pending.clear();
    for (const PendingEvent& event : pending) {
        if (event.isFocus) {
            Lifecycle::SendFocus(event.value);
            Debug::CatchAndLog([&] { Application::NotifyFocusChanged(event.value); });
        } else {
            Lifecycle::SendPause(event.value);
            Debug::CatchAndLog([&] { Application::NotifyPause(event.value); });
        }
    }
}

// Leaves nextId alone, so an old id does not match a poller added later.
void PlatformEvents::Reset() {
    State().pollers.clear();
    State().pending.clear();
}

} // namespace Engine
