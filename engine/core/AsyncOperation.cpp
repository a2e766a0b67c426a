#include "engine/core/AsyncOperation.h"

#include "engine/core/Lifecycle.h"

namespace Engine {

int AsyncOperation::AddCompleted(std::function<void(AsyncOperation&)> handler) {
    if (_isDone) {
        Lifecycle::Guard([&] { handler(*this); });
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
    Event<AsyncOperation&> handlers = std::move(_completed);
    _completed.Clear();
    Lifecycle::Guard([&] { handlers.Invoke(*this); });
}

} // namespace Engine
