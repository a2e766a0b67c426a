#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>

#include "common/algorithm/detail/AsyncSemaphore.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/TaskCompletionSource.h"

namespace Tolvex::Common::Algorithm {

// A counting semaphore whose waiters are served strictly in the order of their WaitAsync calls: each grant of the
// inner semaphore completes the oldest pending waiter, whichever wait the inner semaphore served. A waiter's task
// completes (and its awaiter resumes) on a worker thread of the engine's thread pool, never inside WaitAsync.
// Safe to use from several threads. Destroying it drops the waiters still pending.
class SemaphoreFIFO {
public:
    explicit SemaphoreFIFO(std::int32_t initialCount);
    ~SemaphoreFIFO();
    SemaphoreFIFO(const SemaphoreFIFO&) = delete;
    SemaphoreFIFO& operator=(const SemaphoreFIFO&) = delete;

    // Completes with true when this waiter's turn has come.
    ::Engine::Task<bool> WaitAsync();
    // WaitAsync, blocking the calling thread until its turn has come.
    void Wait();
    // Lets the oldest pending waiter in.
    void Release();

private:
    struct Shared {
        explicit Shared(std::int32_t initialCount);
        Detail::AsyncSemaphore semaphore;
        std::mutex queueMutex;
        std::deque<::Engine::TaskCompletionSource<bool>> queue;
    };

    static ::Engine::Task<void> CompleteOldestWhenEntered(std::shared_ptr<Shared> shared);
    static void CompleteOldest(Shared& shared);

    std::shared_ptr<Shared> _shared;
};

} // namespace Tolvex::Common::Algorithm
