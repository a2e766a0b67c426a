#pragma once

#include <coroutine>
#include <exception>
#include <memory>
#include <type_traits>
#include <utility>

#include "engine/core/Exceptions.h"
#include "engine/tasks/detail/TaskState.h"

namespace Engine {

template <class T = void> class Task;

namespace detail {

class TaskPromiseBase {
public:
    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        template <class Promise> void await_suspend(std::coroutine_handle<Promise> handle) const noexcept {
            // The frame goes first, so the continuations see every local of the finished coroutine destroyed
            // (locks released, guards run) and nothing refers to the frame while they run.
            std::shared_ptr<TaskStateBase> state = std::move(handle.promise()._state);
            handle.destroy();
            state->Complete();
        }
        void await_resume() const noexcept {}
    };

    std::suspend_never initial_suspend() const noexcept { return {}; }
    FinalAwaiter final_suspend() const noexcept { return {}; }
    void unhandled_exception() { _state->SetException(std::current_exception()); }

protected:
    explicit TaskPromiseBase(std::shared_ptr<TaskStateBase> state) : _state(std::move(state)) {}
    ~TaskPromiseBase() {
        // Still set only when the frame is destroyed while suspended: nothing will ever finish this task.
        if (_state) {
            _state->Abandon();
        }
    }

    std::shared_ptr<TaskStateBase> _state;
};

template <class T> class TaskPromise : public TaskPromiseBase {
public:
    TaskPromise() : TaskPromiseBase(std::make_shared<TaskState<T>>()) {}
    Task<T> get_return_object();
    template <class U = T>
    requires std::is_convertible_v<U&&, T>
    void return_value(U&& value) { static_cast<TaskState<T>&>(*_state).SetValue(std::forward<U>(value)); }
};

template <> class TaskPromise<void> : public TaskPromiseBase {
public:
    TaskPromise() : TaskPromiseBase(std::make_shared<TaskState<void>>()) {}
    Task<void> get_return_object();
    void return_void() { _state->SetSucceeded(); }
};

// Logs a failure of a fire-and-forget task; cancellation is not a failure and stays silent.
class ForgetContinuation final : public Continuation {
public:
    void Run(TaskStateBase& finished) noexcept override {
        if (finished.status() == TaskStateBase::Status::Faulted) {
            LogTaskException(finished.exception());
        }
    }
};

} // namespace detail

// An asynchronous operation written as a C++20 coroutine (`co_await`, `co_return`). It starts at once, like an async
// method, and runs on the calling thread up to its first suspension. It can be awaited by other tasks (several
// times, from several places: the handle is shared), carries its exception to every awaiter, and resumes each
// awaiter on the thread that finished it unless the awaiter switches (SwitchToMainThread). Forget() makes it
// fire-and-forget: a failure is logged with Debug::LogException. A failed task that nobody awaited, read or forgot
// logs its exception when its last handle goes. Cancellation (OperationCanceledException) is not logged.
template <class T> class Task {
public:
    using promise_type = detail::TaskPromise<T>;
    using State = detail::TaskState<T>;

    // An empty handle: a Task<void> reads as already completed; awaiting an empty Task<T> throws.
    Task() = default;
    explicit Task(std::shared_ptr<State> state) : _state(std::move(state)) {}

    bool IsValid() const { return static_cast<bool>(_state); }
    // Finished in any way: with a result, a failure or a cancellation.
    bool IsCompleted() const { return _state ? _state->IsCompleted() : std::is_void_v<T>; }
    bool IsCompletedSuccessfully() const { return IsCompleted() && Is(detail::TaskStateBase::Status::Succeeded); }
    bool IsFaulted() const { return _state && _state->IsCompleted() && Is(detail::TaskStateBase::Status::Faulted); }
    bool IsCanceled() const { return _state && _state->IsCompleted() && Is(detail::TaskStateBase::Status::Canceled); }

    // The result of a finished task (a copy; a reference for a type that cannot be copied); rethrows its exception.
    // Throws InvalidOperationException while it runs.
    decltype(auto) Result() const {
        if (!IsCompleted()) {
            throw InvalidOperationException("The task has not completed yet.");
        }
        if constexpr (std::is_void_v<T>) {
            if (_state) {
                _state->ThrowIfFailed();
            }
        } else if constexpr (std::is_copy_constructible_v<T>) {
            _state->ThrowIfFailed();
            return T(_state->value());
        } else {
            _state->ThrowIfFailed();
            return static_cast<const T&>(_state->value());
        }
    }

    // Fire-and-forget: nobody awaits this task; if it fails, its exception is logged.
    void Forget() const {
        if (!_state) {
            return;
        }
        _state->MarkObserved();
        std::unique_ptr<detail::Continuation> log = std::make_unique<detail::ForgetContinuation>();
        if (_state->AddContinuation(log) == detail::TaskStateBase::AddResult::Completed) {
            log->Run(*_state);
        }
    }

    class Awaiter {
    public:
        explicit Awaiter(std::shared_ptr<State> state) : _state(std::move(state)) {}
        bool await_ready() const noexcept { return !_state || _state->IsCompleted(); }
        bool await_suspend(std::coroutine_handle<> awaiting) {
            std::unique_ptr<detail::Continuation> resume = std::make_unique<detail::ResumeContinuation>(awaiting);
            // Once added, another thread may resume the awaiting coroutine at any moment: touch nothing after.
            switch (_state->AddContinuation(resume)) {
            case detail::TaskStateBase::AddResult::Added:
                return true;
            case detail::TaskStateBase::AddResult::Completed:
                static_cast<detail::ResumeContinuation&>(*resume).Release();
                return false;
            case detail::TaskStateBase::AddResult::Abandoned:
                break;
            }
            // The awaited task can never finish, so neither can the awaiting coroutine: dropping the continuation
            // destroys it (and this awaiter with it).
            resume.reset();
            return true;
        }
        T await_resume() const {
            if (!_state) {
                if constexpr (std::is_void_v<T>) {
                    return;
                } else {
                    throw InvalidOperationException("The task is not set.");
                }
            }
            _state->ThrowIfFailed();
            if constexpr (!std::is_void_v<T>) {
                if constexpr (std::is_copy_constructible_v<T>) {
                    return _state->value();
                } else {
                    return std::move(_state->value());
                }
            }
        }

    private:
        std::shared_ptr<State> _state;
    };

    Awaiter operator co_await() const { return Awaiter(_state); }

    // The shared state (for the engine's combinators).
    const std::shared_ptr<State>& state() const { return _state; }

private:
    bool Is(detail::TaskStateBase::Status status) const { return _state && _state->status() == status; }

    std::shared_ptr<State> _state;
};

namespace detail {

template <class T> Task<T> TaskPromise<T>::get_return_object() {
    return Task<T>(std::static_pointer_cast<TaskState<T>>(_state));
}

inline Task<void> TaskPromise<void>::get_return_object() {
    return Task<void>(std::static_pointer_cast<TaskState<void>>(_state));
}

} // namespace detail

} // namespace Engine
