#pragma once

#include "common/algorithm/detail/AsyncSemaphore.h"
#include "engine/tasks/Task.h"

namespace Tolvex::Common::Algorithm {

// A lock for asynchronous code, held by at most one holder at a time. Take it by awaiting LockAsync and keep the
// Releaser it yields for as long as the lock is needed; the Releaser gives the lock back when it goes out of scope,
// on normal exit and on failure alike:
//     auto held = co_await _lock.LockAsync();
// Waiting suspends the caller instead of blocking a thread. The next holder resumes on the thread that gave the
// lock back. No promise is made about the order in which waiters get the lock. Safe to use from several threads.
class AsyncLock {
public:
    // Holds the lock until destroyed (or disposed earlier). Move-only.
    class Releaser {
    public:
        Releaser() = default;
        explicit Releaser(AsyncLock* lock) : _lock(lock) {}
        Releaser(Releaser&& other) noexcept;
        Releaser& operator=(Releaser&& other) noexcept;
        Releaser(const Releaser&) = delete;
        Releaser& operator=(const Releaser&) = delete;
        ~Releaser() { Dispose(); }

        // Gives the lock back now; later calls do nothing.
        void Dispose() noexcept;
        bool Holds() const { return _lock != nullptr; }

    private:
        AsyncLock* _lock = nullptr;
    };

    AsyncLock();
    AsyncLock(const AsyncLock&) = delete;
    AsyncLock& operator=(const AsyncLock&) = delete;

    // Completes with the lock once it is free.
    ::Engine::Task<Releaser> LockAsync();

    // Gives the lock back once. Fails with InvalidOperationException when the lock is not held.
    void Dispose();

private:
    Detail::AsyncSemaphore _semaphore;
};

} // namespace Tolvex::Common::Algorithm
