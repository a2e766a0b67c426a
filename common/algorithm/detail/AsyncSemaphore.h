#pragma once

#include <cstdint>
#include <deque>
#include <mutex>

#include "engine/tasks/Task.h"
#include "engine/tasks/TaskCompletionSource.h"

namespace Tolvex::Common::Algorithm::Detail {

// A counting semaphore with an asynchronous wait: WaitAsync suspends its awaiter instead of blocking a thread.
// Waiters are granted in the order they started waiting; a waiter granted by Release resumes on the releasing
// thread. Safe to use from several threads.
class AsyncSemaphore {
public:
    AsyncSemaphore(std::int32_t initialCount, std::int32_t maxCount);
    ~AsyncSemaphore();
    AsyncSemaphore(const AsyncSemaphore&) = delete;
    AsyncSemaphore& operator=(const AsyncSemaphore&) = delete;

    // Completes once the semaphore grants entry (at once when the count is above zero).
    ::Engine::Task<void> WaitAsync();
    // Grants the oldest waiter, or raises the count; fails with InvalidOperationException when the count would
    // exceed its maximum.
    void Release();
    std::int32_t CurrentCount() const;
    // Drops every pending waiter: coroutines waiting for entry can never resume and are destroyed.
    void AbandonWaiters();

private:
    mutable std::mutex _mutex;
    std::int32_t _count;
    std::int32_t _maxCount;
    std::deque<::Engine::TaskCompletionSource<void>> _waiters;
};

} // namespace Tolvex::Common::Algorithm::Detail
