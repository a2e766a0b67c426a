#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

#include "engine/tasks/Waits.h"

namespace Engine {

class Routine;

// Names one started routine; an empty handle names none.
struct RoutineHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

namespace detail {

// What a suspended routine waits for.
struct RoutineWait {
    enum class Kind { None, NextFrame, EndOfFrame, Seconds, Realtime, Until, While };
    Kind kind = Kind::None;
    int frame = 0;       // NextFrame, EndOfFrame: the frame it started waiting in
    double deadline = 0; // Seconds (scaled time), Realtime
    std::function<bool()> predicate;
};

// One started routine as the scheduler sees it: what it waits for, and which frame of the chain of nested routines
// to resume (the innermost one).
struct RoutineRun {
    RoutineWait wait;
    std::coroutine_handle<> current;
};

class RoutinePromise;
struct RoutineAccess;

} // namespace detail

// A frame routine: a coroutine that a RoutineScheduler steps once per frame. Inside it, `co_await` one of
// NextFrame{}, EndOfFrame{}, WaitForSeconds{s}, WaitForSecondsRealtime{s}, WaitUntil{pred}, WaitWhile{pred}, or
// another Routine (`co_await Child()`), which runs at once and returns here when it ends; an exception thrown in the
// child comes out of that co_await. A Routine does nothing until it is started; it owns its frame (move-only).
class Routine {
public:
    using promise_type = detail::RoutinePromise;
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle handle) : _handle(handle) {}
    Routine(Routine&& other) noexcept : _handle(std::exchange(other._handle, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            _handle = std::exchange(other._handle, {});
        }
        return *this;
    }
    ~Routine() { Reset(); }

    bool IsValid() const { return static_cast<bool>(_handle); }
    bool IsDone() const { return _handle && _handle.done(); }

private:
    friend class detail::RoutinePromise;
    friend struct detail::RoutineAccess;

    void Reset() {
        if (_handle) {
            std::exchange(_handle, {}).destroy();
        }
    }

    Handle _handle;
};

namespace detail {

class RoutinePromise {
public:
    Routine get_return_object() { return Routine(Routine::Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() const noexcept { return {}; }

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(Routine::Handle handle) const noexcept {
            RoutinePromise& promise = handle.promise();
            if (promise._parent) {
                // A nested routine ended: its parent goes on at once, in the same step.
                promise._run->current = promise._parent;
                promise._run->wait = {};
                return promise._parent;
            }
            return std::noop_coroutine();
        }
        void await_resume() const noexcept {}
    };
    FinalAwaiter final_suspend() const noexcept { return {}; }
    void return_void() const noexcept {}
    void unhandled_exception() { _exception = std::current_exception(); }

    class WaitAwaiter {
    public:
        explicit WaitAwaiter(RoutineWait wait) : _wait(std::move(wait)) {}
        bool await_ready() const noexcept { return false; }
        void await_suspend(Routine::Handle handle) {
            RoutineRun* run = handle.promise()._run;
            run->wait = std::move(_wait);
            run->current = handle;
        }
        void await_resume() const noexcept {}

    private:
        RoutineWait _wait;
    };

    class NestedAwaiter {
    public:
        explicit NestedAwaiter(Routine child) : _child(std::move(child)) {}
        bool await_ready() const noexcept { return !_child.IsValid() || _child.IsDone(); }
        std::coroutine_handle<> await_suspend(Routine::Handle parent) {
            RoutinePromise& child = _child._handle.promise();
            child._run = parent.promise()._run;
            child._parent = parent;
            child._run->current = _child._handle;
            child._run->wait = {};
            return _child._handle;
        }
        void await_resume() const {
            if (_child.IsValid() && _child._handle.promise()._exception) {
                std::rethrow_exception(_child._handle.promise()._exception);
            }
        }

    private:
        Routine _child; // owns the child's frame: it goes with the parent's
    };

    WaitAwaiter await_transform(NextFrame);
    WaitAwaiter await_transform(EndOfFrame);
    WaitAwaiter await_transform(WaitForSeconds wait);
    WaitAwaiter await_transform(WaitForSecondsRealtime wait);
    WaitAwaiter await_transform(WaitUntil wait);
    WaitAwaiter await_transform(WaitWhile wait);
    NestedAwaiter await_transform(Routine&& child) { return NestedAwaiter(std::move(child)); }
    // Routines wait only for frame waits and other routines (a Routine is passed by value or std::move).
    template <class Other> void await_transform(Other&&) = delete;

private:
    friend struct RoutineAccess;

    RoutineRun* _run = nullptr;
    Routine::Handle _parent;
    std::exception_ptr _exception;
};

// The scheduler's view of a routine's frame.
struct RoutineAccess {
    static std::coroutine_handle<> HandleOf(const Routine& routine) { return routine._handle; }
    static void Bind(const Routine& routine, RoutineRun* run) { routine._handle.promise()._run = run; }
    static std::exception_ptr ExceptionOf(const Routine& routine) { return routine._handle.promise()._exception; }
};

} // namespace detail

} // namespace Engine
