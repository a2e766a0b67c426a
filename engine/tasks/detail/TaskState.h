#pragma once

#include <atomic>
#include <coroutine>
#include <exception>
#include <memory>
#include <optional>
#include <utility>

namespace Engine::detail {

class TaskStateBase;

// Something waiting for a task to finish: an awaiting coroutine, or a callback (Forget, WhenAny). A continuation that
// is dropped without running (its task can never finish) destroys what it holds, so suspended coroutines are freed
// instead of leaking.
class Continuation {
public:
    virtual ~Continuation() = default;
    virtual void Run(TaskStateBase& finished) noexcept = 0;

    Continuation* next = nullptr;
};

// Owns a suspended coroutine until it is resumed; destroys it if it never is.
class OwnedCoroutine {
public:
    OwnedCoroutine() = default;
    explicit OwnedCoroutine(std::coroutine_handle<> handle) : _handle(handle) {}
    OwnedCoroutine(OwnedCoroutine&& other) noexcept : _handle(std::exchange(other._handle, {})) {}
    OwnedCoroutine& operator=(OwnedCoroutine&& other) noexcept {
        if (this != &other) {
            Drop();
            _handle = std::exchange(other._handle, {});
        }
        return *this;
    }
    ~OwnedCoroutine() { Drop(); }

    explicit operator bool() const { return static_cast<bool>(_handle); }
    void Resume() { std::exchange(_handle, {}).resume(); }
    std::coroutine_handle<> Release() { return std::exchange(_handle, {}); }

private:
    void Drop() {
        if (_handle) {
            std::exchange(_handle, {}).destroy();
        }
    }

    std::coroutine_handle<> _handle;
};

class ResumeContinuation final : public Continuation {
public:
    explicit ResumeContinuation(std::coroutine_handle<> handle) : _coroutine(handle) {}
    void Run(TaskStateBase&) noexcept override { _coroutine.Resume(); }
    std::coroutine_handle<> Release() { return _coroutine.Release(); }

private:
    OwnedCoroutine _coroutine;
};

// Logs an exception the way the engine logs everything that escapes user code.
void LogTaskException(const std::exception_ptr& exception);
bool IsCancellation(const std::exception_ptr& exception);

// The shared state of one task: its outcome and the continuations waiting for it.
//
// The continuation list is a lock-free stack whose head doubles as the state: a list (or null) while running, then
// one of two markers, "completed" or "abandoned". Adding a continuation and finishing race only on that one atomic
// word, so an awaiter on one thread and a completion on another hand over without a lock: whoever loses the race
// runs the continuation (the completer resumes it, or the awaiter sees "completed" and does not suspend). Once an
// awaiter's continuation is published it must not touch its own frame again, since another thread may already run
// it.
//
// A task is abandoned when everything that could finish it is gone (its coroutine frame was destroyed while
// suspended, or every TaskCompletionSource copy was dropped unset). Its waiting coroutines are then destroyed rather
// than resumed: they would never run again anyway.
class TaskStateBase {
public:
    enum class Status { Running, Succeeded, Faulted, Canceled };
    enum class AddResult { Added, Completed, Abandoned };

    TaskStateBase() = default;
    TaskStateBase(const TaskStateBase&) = delete;
    TaskStateBase& operator=(const TaskStateBase&) = delete;
    ~TaskStateBase();

    bool IsCompleted() const { return _head.load(std::memory_order_acquire) == CompletedMarker(); }
    bool IsAbandoned() const { return _head.load(std::memory_order_acquire) == AbandonedMarker(); }
    // Running until completed; read only after IsCompleted() for a consistent outcome.
    Status status() const { return _status.load(std::memory_order_acquire); }
    const std::exception_ptr& exception() const { return _exception; }

    // Takes ownership of the continuation only when it returns Added.
    AddResult AddContinuation(std::unique_ptr<Continuation>& continuation);

    // The one producer claims the right to finish the task first; later claims fail.
    bool TryClaim() { return !_claimed.exchange(true, std::memory_order_acq_rel); }
    // Records the outcome (before Complete); cancellation is told apart from other failures.
    void SetException(std::exception_ptr exception);
    void SetSucceeded() { _pending = Status::Succeeded; }
    // Publishes the outcome and runs the waiting continuations on this thread, oldest first.
    void Complete();
    // Nobody can finish the task any more: drops (destroys) the waiting coroutines.
    void Abandon();

    // The outcome was looked at (awaited, Result(), Forget()); an unobserved failure is logged when the state dies.
    void MarkObserved() const { _observed.store(true, std::memory_order_relaxed); }
    // Marks the outcome observed and rethrows a failure.
    void ThrowIfFailed() const;

private:
    static Continuation* CompletedMarker();
    static Continuation* AbandonedMarker();

    std::atomic<Continuation*> _head{nullptr};
    std::atomic<Status> _status{Status::Running};
    std::atomic<bool> _claimed{false};
    mutable std::atomic<bool> _observed{false};
    Status _pending = Status::Succeeded;
    std::exception_ptr _exception;
};

template <class T> class TaskState : public TaskStateBase {
public:
    template <class U> void SetValue(U&& value) {
        _value.emplace(std::forward<U>(value));
        SetSucceeded();
    }
    const T& value() const { return *_value; }
    T& value() { return *_value; }

private:
    std::optional<T> _value;
};

template <> class TaskState<void> : public TaskStateBase {};

} // namespace Engine::detail
