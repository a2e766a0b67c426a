#pragma once

#include <memory>

#include "engine/tasks/CancellationToken.h"

namespace Engine {

// Hands out CancellationTokens and cancels them all at once. Cancel() may be called from any thread; the first call
// runs the registered callbacks, later calls do nothing. Copies share the same state.
class CancellationTokenSource {
public:
    CancellationToken Token() const { return CancellationToken(_state); }
    void Cancel() { _state->Cancel(); }
    bool IsCancellationRequested() const { return _state->IsCanceled(); }

private:
    std::shared_ptr<detail::CancellationState> _state = std::make_shared<detail::CancellationState>();
};

} // namespace Engine
