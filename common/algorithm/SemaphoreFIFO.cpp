/*
 * Lets waiters in by call order, using the inner counting semaphore only to count grants.
 * WaitAsync queues a completion source, then starts a coroutine that waits on the inner semaphore;
 * once that wait is granted, a pool job completes the source at the front of the queue. The
 * coroutine and the job hold the shared state by shared_ptr, so it can outlive the SemaphoreFIFO
 * object.
 */
#include "common/algorithm/SemaphoreFIFO.h"

#include <future>
#include <limits>
#include <optional>
#include <utility>

#include "engine/tasks/ThreadPool.h"

namespace Tolvex::Common::Algorithm {

namespace {

::Engine::Task<void> SignalWhenDone(::Engine::Task<bool> task, std::promise<void> done) {
    co_await task;
    done.set_value();
}

} // namespace

SemaphoreFIFO::Shared::Shared(std::int32_t initialCount)
    : semaphore(initialCount, std::numeric_limits<std::int32_t>::max()) {}

SemaphoreFIFO::SemaphoreFIFO(std::int32_t initialCount) : _shared(std::make_shared<Shared>(initialCount)) {}

SemaphoreFIFO::~SemaphoreFIFO() {
    // The coroutines waiting for entry hold the shared state; dropping them lets it go.
    _shared->semaphore.AbandonWaiters();
    std::deque<::Engine::TaskCompletionSource<bool>> dropped;
    std::lock_guard lock(_shared->queueMutex);
    dropped.swap(_shared->queue);
}

::Engine::Task<bool> SemaphoreFIFO::WaitAsync() {
    ::Engine::Task<bool> turn;
    {
        // The source is queued before the inner wait starts: with a free count the pool job could
        // otherwise run first, find the queue empty and lose the grant.
        std::lock_guard lock(_shared->queueMutex);
        _shared->queue.emplace_back();
        turn = _shared->queue.back().Task();
    }
    CompleteOldestWhenEntered(_shared).Forget();
    return turn;
}

void SemaphoreFIFO::Wait() {
    std::promise<void> done;
    std::future<void> finished = done.get_future();
    SignalWhenDone(WaitAsync(), std::move(done)).Forget();
    finished.wait();
}

void SemaphoreFIFO::Release() {
    _shared->semaphore.Release();
}

::Engine::Task<void> SemaphoreFIFO::CompleteOldestWhenEntered(std::shared_ptr<Shared> shared) {
    co_await shared->semaphore.WaitAsync();
    ::Engine::ThreadPool::Run([shared] { CompleteOldest(*shared); });
}

void SemaphoreFIFO::CompleteOldest(Shared& shared) {
    std::optional<::Engine::TaskCompletionSource<bool>> oldest;
    {
        std::lock_guard lock(shared.queueMutex);
        if (shared.queue.empty()) {
            return;
        }
        oldest = std::move(shared.queue.front());
        shared.queue.pop_front();
    }
    // Done after unlocking, as a resumed waiter may call WaitAsync, which takes the same
    // non-recursive mutex.
    oldest->SetResult(true);
}

} // namespace Tolvex::Common::Algorithm
