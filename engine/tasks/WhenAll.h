#pragma once

#include <atomic>
#include <cstddef>
#include <exception>
#include <memory>
#include <tuple>
#include <type_traits>
#include <variant>
#include <vector>

#include "engine/core/Exceptions.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/TaskCompletionSource.h"

namespace Engine {

namespace detail {

template <class T> using WhenAllValue = std::conditional_t<std::is_void_v<T>, std::monostate, T>;

// Awaits a task, keeping its exception aside so that the others are still waited for.
template <class T> Task<> AwaitKeepingFirstError(const Task<T>& task, std::exception_ptr& first) {
    try {
        co_await task;
    } catch (...) {
        if (!first) {
            first = std::current_exception();
        }
    }
}

template <class T> WhenAllValue<T> WhenAllResult(const Task<T>& task) {
    if constexpr (std::is_void_v<T>) {
        return {};
    } else {
        return task.Result();
    }
}

// Runs a callback when a task finishes (the engine's combinators use it).
template <class F> class CallbackContinuation final : public Continuation {
public:
    explicit CallbackContinuation(F callback) : _callback(std::move(callback)) {}
    void Run(TaskStateBase& finished) noexcept override { _callback(finished); }

private:
    F _callback;
};

template <class T, class F> void OnCompleted(const Task<T>& task, F callback) {
    auto& state = task.state();
    if (!state) {
        TaskState<void> done;
        done.SetSucceeded();
        callback(static_cast<TaskStateBase&>(done));
        return;
    }
    std::unique_ptr<Continuation> continuation = std::make_unique<CallbackContinuation<F>>(std::move(callback));
    if (state->AddContinuation(continuation) == TaskStateBase::AddResult::Completed) {
        continuation->Run(*state);
    }
}

} // namespace detail

// A task that finishes when every given task has finished. When any failed, it fails with the exception of the first
// failed task in the given order, but only after all of them finished. The results come in the given order.
template <class T>
requires(!std::is_void_v<T>) Task<std::vector<T>> WhenAll(std::vector<Task<T>> tasks) {
    std::exception_ptr first;
    for (const auto& task : tasks) {
        co_await detail::AwaitKeepingFirstError(task, first);
    }
    if (first) {
        std::rethrow_exception(first);
    }
    std::vector<T> results;
    results.reserve(tasks.size());
    for (const auto& task : tasks) {
        results.push_back(task.Result());
    }
    co_return results;
}

inline Task<> WhenAll(std::vector<Task<>> tasks) {
    std::exception_ptr first;
    for (const auto& task : tasks) {
        co_await detail::AwaitKeepingFirstError(task, first);
    }
    if (first) {
        std::rethrow_exception(first);
    }
}

// The variadic form: Task<> when every task is a Task<>, else a tuple of the results (std::monostate for the void
// ones).
template <class... Ts>
requires(sizeof...(Ts) > 0 && (std::is_void_v<Ts> && ...)) Task<> WhenAll(Task<Ts>... tasks) {
    std::exception_ptr first;
    ((co_await detail::AwaitKeepingFirstError(tasks, first)), ...);
    if (first) {
        std::rethrow_exception(first);
    }
}

template <class... Ts>
requires(sizeof...(Ts) > 0 &&
         !(std::is_void_v<Ts> && ...)) Task<std::tuple<detail::WhenAllValue<Ts>...>> WhenAll(Task<Ts>... tasks) {
    std::exception_ptr first;
    ((co_await detail::AwaitKeepingFirstError(tasks, first)), ...);
    if (first) {
        std::rethrow_exception(first);
    }
    co_return std::tuple<detail::WhenAllValue<Ts>...>(detail::WhenAllResult(tasks)...);
}

// A task that finishes as soon as one of the given tasks finishes, in any way, with that task's index. It never
// fails and does not observe the outcomes: the finished task itself tells how it ended. An empty list throws
// ArgumentException.
template <class T> Task<size_t> WhenAny(const std::vector<Task<T>>& tasks) {
    if (tasks.empty()) {
        throw ArgumentException("WhenAny needs at least one task.");
    }
    TaskCompletionSource<size_t> source;
    for (size_t i = 0; i < tasks.size(); ++i) {
        detail::OnCompleted(tasks[i], [source, i](detail::TaskStateBase&) mutable { source.TrySetResult(i); });
    }
    return source.Task();
}

template <class... Ts>
requires(sizeof...(Ts) > 0) Task<size_t> WhenAny(const Task<Ts>&... tasks) {
    TaskCompletionSource<size_t> source;
    size_t index = 0;
    ((detail::OnCompleted(tasks, [source, i = index++](detail::TaskStateBase&) mutable { source.TrySetResult(i); })),
     ...);
    return source.Task();
}

} // namespace Engine
