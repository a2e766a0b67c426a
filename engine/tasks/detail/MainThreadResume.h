#pragma once

#include <coroutine>

#include "engine/tasks/MainThread.h"
#include "engine/tasks/detail/TaskState.h"

namespace Engine::detail {

// Resumes a coroutine at the next Pump.
class MainThreadResume final : public PendingWork {
public:
    explicit MainThreadResume(std::coroutine_handle<> handle) : _coroutine(handle) {}
    bool Poll() override {
        _coroutine.Resume();
        return true;
    }

private:
    OwnedCoroutine _coroutine;
};

} // namespace Engine::detail
