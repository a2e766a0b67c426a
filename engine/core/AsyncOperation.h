#pragma once

#include <functional>
#include <memory>

#include "engine/core/Event.h"

namespace Engine {

// A piece of work that finishes over several frames (a scene load, a resource request): progress from 0 to 1,
// isDone, and handlers called once when it completes. For scene loads, progress stops at 0.9 when the scene is
// ready and stays there until allowSceneActivation is true; the scene then activates at the next scene-activation
// phase and the operation completes. Main thread only.
class AsyncOperation {
public:
    virtual ~AsyncOperation() = default;

    bool isDone() const { return _isDone; }
    float progress() const { return _progress; }
    bool allowSceneActivation() const { return _allowSceneActivation; }
    void SetAllowSceneActivation(bool allow) { _allowSceneActivation = allow; }

    // Calls the handler when the operation completes, or at once when it already has. Returns an id for
    // RemoveCompleted.
    int AddCompleted(std::function<void(AsyncOperation&)> handler);
    void RemoveCompleted(int id) { _completed.Remove(id); }

protected:
    void SetProgress(float progress) { _progress = progress; }
    // Marks the operation done (progress 1) and calls the completion handlers; what they throw is logged.
    void Complete();

private:
    float _progress = 0;
    bool _isDone = false;
    bool _allowSceneActivation = true;
    Event<AsyncOperation&> _completed;
};

} // namespace Engine
