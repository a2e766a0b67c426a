/*
 * Builds the lock on a one-permit semaphore: LockAsync waits for the permit and wraps it in a
 * Releaser, whose disposal returns it.
 */
#include "common/algorithm/AsyncLock.h"

#include <exception>
#include <utility>

#include "engine/core/Debug.h"

namespace Tolvex::Common::Algorithm {

// The source is emptied, so only one Releaser gives the permit back.
AsyncLock::Releaser::Releaser(Releaser&& other) noexcept : _lock(std::exchange(other._lock, nullptr)) {}

AsyncLock::Releaser& AsyncLock::Releaser::operator=(Releaser&& other) noexcept {
    if (this != &other) {
        // The lock held so far is given back before the new one is taken over.
        Dispose();
        _lock = std::exchange(other._lock, nullptr);
    }
    return *this;
}

void AsyncLock::Releaser::Dispose() noexcept {
    // Cleared before releasing, so a repeated call finds null.
    AsyncLock* lock = std::exchange(_lock, nullptr);
    if (lock == nullptr) {
        return;
    }
    // An exception leaving this noexcept function would end the program.
    try {
        lock->Dispose();
    } catch (const std::exception& e) {
        // Only when someone disposed the lock by hand while this Releaser still held it.
        ::Engine::Debug::LogException(e);
    }
}

AsyncLock::AsyncLock() : _semaphore(1, 1) {}

::Engine::Task<AsyncLock::Releaser> AsyncLock::LockAsync() {
    co_await _semaphore.WaitAsync();
    co_return Releaser(this);
}

void AsyncLock::Dispose() {
    _semaphore.Release();
}

} // namespace Tolvex::Common::Algorithm
