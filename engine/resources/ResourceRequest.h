#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/core/Object.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/TaskCompletionSource.h"

namespace Engine {

namespace detail {

// What every copy of one ResourceRequest shares. Completed once, on the main thread.
class ResourceRequestState {
public:
    bool isDone() const {
        std::lock_guard lock(_mutex);
        return _done;
    }
    std::shared_ptr<Object> asset() const {
        std::lock_guard lock(_mutex);
        return _asset;
    }
    // Runs the callback when the request completes, or at once when it has.
    void OnCompleted(std::function<void()> callback);
    Task<std::shared_ptr<Object>> task() const { return _completion.Task(); }
    // Sets the asset (null when the load failed), runs the callbacks, then resumes the awaiting coroutines.
    void Complete(std::shared_ptr<Object> asset);

private:
    mutable std::mutex _mutex;
    bool _done = false;
    std::shared_ptr<Object> _asset;
    std::vector<std::function<void()>> _callbacks;
    TaskCompletionSource<std::shared_ptr<Object>> _completion;
};

} // namespace detail

// An asynchronous load started by Resources::LoadAsync: the file is read and decoded on the thread pool, and the
// request completes on the main thread (phase 6 of a frame). `co_await request` in a Task gives the asset (null when
// the path names no asset of the type); completion callbacks run before awaiting coroutines resume.
template <class T> class ResourceRequest {
public:
    explicit ResourceRequest(std::shared_ptr<detail::ResourceRequestState> state) : _state(std::move(state)) {}

    bool isDone() const { return _state->isDone(); }
    float progress() const { return isDone() ? 1.0f : 0.0f; }
    // The loaded asset once done; null before, or when nothing was loaded.
    std::shared_ptr<T> asset() const { return std::dynamic_pointer_cast<T>(_state->asset()); }

    // Runs on the main thread when the request completes; at once when it already has.
    void OnCompleted(std::function<void(const ResourceRequest&)> callback) const {
        _state->OnCompleted([request = *this, callback = std::move(callback)] { callback(request); });
    }

    class Awaiter {
    public:
        explicit Awaiter(Task<std::shared_ptr<Object>> task) : _task(std::move(task)), _inner(_task.state()) {}
        bool await_ready() const noexcept { return _inner.await_ready(); }
        bool await_suspend(std::coroutine_handle<> awaiting) { return _inner.await_suspend(awaiting); }
        std::shared_ptr<T> await_resume() const { return std::dynamic_pointer_cast<T>(_inner.await_resume()); }

    private:
        Task<std::shared_ptr<Object>> _task;
        typename Task<std::shared_ptr<Object>>::Awaiter _inner;
    };
    Awaiter operator co_await() const { return Awaiter(_state->task()); }

private:
    std::shared_ptr<detail::ResourceRequestState> _state;
};

} // namespace Engine
