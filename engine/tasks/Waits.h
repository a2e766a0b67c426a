#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <utility>

namespace Engine {

// Waits that frame routines and tasks share. In a Routine they are frame waits stepped by the RoutineScheduler; in a
// Task, `co_await NextFrame()`, `co_await WaitUntil(pred)` and `co_await WaitWhile(pred)` resume on the main thread at
// a later MainThread::Pump. WaitForSeconds, WaitForSecondsRealtime and EndOfFrame are routine waits only (tasks use
// Delay).

// Until the next frame.
struct NextFrame {};

// Until the end of this frame, after rendering (routines only).
struct EndOfFrame {};

// Until the predicate returns true. It is tested on the main thread, once per frame.
struct WaitUntil {
    explicit WaitUntil(std::function<bool()> predicate) : predicate(std::move(predicate)) {}
    std::function<bool()> predicate;
};

// While the predicate returns true. It is tested on the main thread, once per frame.
struct WaitWhile {
    explicit WaitWhile(std::function<bool()> predicate) : predicate(std::move(predicate)) {}
    std::function<bool()> predicate;
};

// Until `seconds` of scaled game time (Time::time) have passed (routines only).
struct WaitForSeconds {
    explicit WaitForSeconds(float seconds) : seconds(seconds) {}
    float seconds;
};

// Until `seconds` of real time (Time::realtimeSinceStartup) have passed, whatever the time scale (routines only).
struct WaitForSecondsRealtime {
    explicit WaitForSecondsRealtime(float seconds) : seconds(seconds) {}
    float seconds;
};

namespace detail {

// A task waiting for the next frame: resumes at the first Pump of a frame after the one it started waiting in.
class NextFrameAwaiter {
public:
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> awaiting);
    void await_resume() const noexcept {}
};

// A task waiting for a predicate: tested at once on the main thread, then at every Pump. An exception from the
// predicate ends the wait and is rethrown to the task.
class PredicateAwaiter {
public:
    PredicateAwaiter(std::function<bool()> predicate, bool until) : _predicate(std::move(predicate)), _until(until) {}
    bool await_ready();
    void await_suspend(std::coroutine_handle<> awaiting);
    void await_resume() const;

private:
    std::function<bool()> _predicate;
    bool _until;
    std::exception_ptr _error;
};

} // namespace detail

inline detail::NextFrameAwaiter operator co_await(NextFrame) {
    return {};
}
inline detail::PredicateAwaiter operator co_await(WaitUntil wait) {
    return detail::PredicateAwaiter(std::move(wait.predicate), true);
}
inline detail::PredicateAwaiter operator co_await(WaitWhile wait) {
    return detail::PredicateAwaiter(std::move(wait.predicate), false);
}

} // namespace Engine
