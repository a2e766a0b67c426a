#pragma once

#include <coroutine>

namespace Engine {

namespace detail {

class MainThreadSwitch {
public:
    bool await_ready() const noexcept;
    void await_suspend(std::coroutine_handle<> awaiting) const;
    void await_resume() const noexcept {}
};

class ThreadPoolSwitch {
public:
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> awaiting) const;
    void await_resume() const noexcept {}
};

} // namespace detail

// `co_await SwitchToMainThread()`: continues on the main thread, at once when already there, else at the next
// MainThread::Pump.
inline detail::MainThreadSwitch SwitchToMainThread() {
    return {};
}

// `co_await SwitchToThreadPool()`: continues on a worker of the ThreadPool. This always leaves the calling thread,
// even when it is a worker already.
inline detail::ThreadPoolSwitch SwitchToThreadPool() {
    return {};
}

} // namespace Engine
