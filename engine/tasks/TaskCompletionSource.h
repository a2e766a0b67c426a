#pragma once

#include <exception>
#include <memory>
#include <utility>

#include "engine/core/Exceptions.h"
#include "engine/tasks/Task.h"

namespace Engine {

namespace detail {

// What every copy of one TaskCompletionSource shares. When the last copy goes without having finished the task,
// the task can never finish: it is abandoned, which frees the coroutines waiting for it.
template <class T> struct CompletionCore {
    std::shared_ptr<TaskState<T>> state = std::make_shared<TaskState<T>>();
    CompletionCore() = default;
    CompletionCore(const CompletionCore&) = delete;
    CompletionCore& operator=(const CompletionCore&) = delete;
    ~CompletionCore() {
        if (!state->IsCompleted()) {
            state->Abandon();
        }
    }
};

template <class T> class CompletionSourceBase {
public:
    // The task this source finishes. Every call returns the same task.
    Engine::Task<T> Task() const { return Engine::Task<T>(_core->state); }

    bool TrySetException(std::exception_ptr exception) {
        auto state = _core->state;
        if (!state->TryClaim()) {
            return false;
        }
        state->SetException(std::move(exception));
        state->Complete();
        return true;
    }
    void SetException(std::exception_ptr exception) {
        if (!TrySetException(std::move(exception))) {
            ThrowAlreadyCompleted();
        }
    }
    bool TrySetCanceled() { return TrySetException(std::make_exception_ptr(TaskCanceledException())); }
    void SetCanceled() { SetException(std::make_exception_ptr(TaskCanceledException())); }

protected:
    [[noreturn]] static void ThrowAlreadyCompleted() {
        throw InvalidOperationException(
            "An attempt was made to transition a task to a final state when it had already completed.");
    }

    std::shared_ptr<CompletionCore<T>> _core = std::make_shared<CompletionCore<T>>();
};

} // namespace detail

// Makes a Task that is finished by hand: SetResult, SetException or SetCanceled, from any thread. The first call
// wins; the Set forms throw InvalidOperationException when the task was already finished, the TrySet forms return
// false. Awaiters of the task resume on the thread that finishes it. Copies share the same task; when every copy is
// gone and the task was never finished, the coroutines waiting for it are destroyed (they could never resume).
template <class T = void> class TaskCompletionSource : public detail::CompletionSourceBase<T> {
public:
    template <class U = T>
    requires std::is_convertible_v<U&&, T>
    bool TrySetResult(U&& value) {
        auto state = this->_core->state;
        if (!state->TryClaim()) {
            return false;
        }
        state->SetValue(std::forward<U>(value));
        state->Complete();
        return true;
    }
    template <class U = T>
    requires std::is_convertible_v<U&&, T>
    void SetResult(U&& value) {
        if (!TrySetResult(std::forward<U>(value))) {
            this->ThrowAlreadyCompleted();
        }
    }
};

template <> class TaskCompletionSource<void> : public detail::CompletionSourceBase<void> {
public:
    bool TrySetResult() {
        auto state = _core->state;
        if (!state->TryClaim()) {
            return false;
        }
        state->SetSucceeded();
        state->Complete();
        return true;
    }
    void SetResult() {
        if (!TrySetResult()) {
            ThrowAlreadyCompleted();
        }
    }
};

} // namespace Engine
