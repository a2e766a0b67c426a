/*
 * Runs completion handlers once, late ones at once, and logs what they throw.
 */
#include "engine/core/AsyncOperation.h"

#include "engine/core/Debug.h"

namespace Engine {

int AsyncOperation::AddCompleted(std::function<void(AsyncOperation&)> handler) {
    if (_isDone) {
        Debug::CatchAndLog([&] { handler(*this); });
        return 0;
    }
    return _completed.Add(std::move(handler));
}

void AsyncOperation::Complete() {
    if (_isDone) {
        return;
    }
    _progress = 1;
    _isDone = true;
    // Taken out first, so handlers cannot change the list while it runs.
    Event<AsyncOperation&> handlers = std::move(_completed);
    _completed.Clear();
    Debug::CatchAndLog([&] { handlers.Invoke(*this); });
}

} // namespace Engine
