/*
 * Counts free entries and queues a completion source for a wait that finds none, both under one
 * mutex. Waiters are queued only at count zero and the count rises only when no one waits, so a
 * positive count means an empty queue.
 */
#include "common/algorithm/detail/AsyncSemaphore.h"

#include <optional>
#include <utility>

#include "engine/core/Exceptions.h"

namespace Tolvex::Common::Algorithm::Detail {

AsyncSemaphore::AsyncSemaphore(std::int32_t initialCount, std::int32_t maxCount)
    : _count(initialCount), _maxCount(maxCount) {
    if (initialCount < 0 || maxCount <= 0 || initialCount > maxCount) {
        throw ::Engine::ArgumentOutOfRangeException("The semaphore's initial count must be between 0 and its maximum.");
    }
}

AsyncSemaphore::~AsyncSemaphore() {
    AbandonWaiters();
}

::Engine::Task<void> AsyncSemaphore::WaitAsync() {
    std::lock_guard lock(_mutex);
    if (_count > 0) {
        --_count;
        return {}; // an empty Task<void> reads as completed
    }
    _waiters.emplace_back();
    return _waiters.back().Task();
}

void AsyncSemaphore::Release() {
    std::optional<::Engine::TaskCompletionSource<void>> next;
    {
        std::lock_guard lock(_mutex);
        if (!_waiters.empty()) {
            // The entry passes straight to the oldest waiter while the count stays at zero, so a
            // newcomer cannot take it in between.
            next = std::move(_waiters.front());
            _waiters.pop_front();
        } else if (_count >= _maxCount) {
            throw ::Engine::InvalidOperationException(
                "Adding the specified count to the semaphore would cause it to exceed its maximum count.");
        } else {
            ++_count;
        }
    }
    // Outside the lock: the waiter resumes right here.
    if (next) {
        next->SetResult();
    }
}

std::int32_t AsyncSemaphore::CurrentCount() const {
    std::lock_guard lock(_mutex);
    return _count;
}

void AsyncSemaphore::AbandonWaiters() {
    // Declared outside the locked block so that the waiting coroutines are destroyed after
    // unlocking; their cleanup may call back into this semaphore.
    std::deque<::Engine::TaskCompletionSource<void>> dropped;
    {
        std::lock_guard lock(_mutex);
        dropped.swap(_waiters);
    }
}

} // namespace Tolvex::Common::Algorithm::Detail
