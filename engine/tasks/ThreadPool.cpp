/*
 * Feeds queued functions to a fixed set of threads through one mutex-guarded deque. The pool is
 * created on first use; each worker takes the front entry, runs it without the lock, then lowers
 * the busy count that WaitIdle watches. Destruction sets the stop flag and joins, and workers
 * leave only once the queue is empty.
 */
#include "engine/tasks/ThreadPool.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/core/Debug.h"

namespace Engine {
namespace {

thread_local bool tIsWorker = false;

class WorkerPool {
public:
    explicit WorkerPool(int workers) {
        _threads.reserve(static_cast<size_t>(workers));
        for (int i = 0; i < workers; ++i) {
            _threads.emplace_back([this] { Loop(); });
        }
    }

    // Finishes what is queued, then joins.
    ~WorkerPool() {
        {
            std::lock_guard lock(_mutex);
            _stopping = true;
        }
        _workReady.notify_all();
        for (auto& thread : _threads) {
            thread.join();
        }
    }

    void Run(std::function<void()> work) {
        {
            std::lock_guard lock(_mutex);
            _queue.push_back(std::move(work));
        }
        _workReady.notify_one();
    }

    bool WaitIdle(std::chrono::milliseconds timeout) {
        std::unique_lock lock(_mutex);
        return _idle.wait_for(lock, timeout, [this] { return _queue.empty() && _busy == 0; });
    }

    int size() const { return static_cast<int>(_threads.size()); }

private:
    void Loop() {
        tIsWorker = true;
        for (;;) {
            std::function<void()> work;
            {
                std::unique_lock lock(_mutex);
                // Stopping alone does not end a worker: with three entries still queued the wait
                // passes, the queue is not empty, and the loop keeps taking work until nothing is
                // left.
                _workReady.wait(lock, [this] { return _stopping || !_queue.empty(); });
                if (_queue.empty()) {
                    return;
                }
                work = std::move(_queue.front());
                _queue.pop_front();
                // Raised under the same lock that pops the entry, so WaitIdle cannot see an empty
                // queue and a zero count while this work is still to run.
                ++_busy;
            }
            // An exception leaving a thread's function would terminate the process. The lock is
            // not held here, so the work may itself queue more.
            try {
                work();
            } catch (const std::exception& e) {
                Debug::LogException(e);
            } catch (...) {
                Debug::LogException(std::string_view("Unknown exception in thread-pool work"));
            }
            work = nullptr; // what the work captured goes before the pool counts it as done
            {
                std::lock_guard lock(_mutex);
                --_busy;
                if (_busy == 0 && _queue.empty()) {
                    _idle.notify_all();
                }
            }
        }
    }

    std::mutex _mutex;
    std::condition_variable _workReady;
    std::condition_variable _idle;
    std::deque<std::function<void()>> _queue;
    int _busy = 0;
    bool _stopping = false;
    std::vector<std::thread> _threads;
};

int DefaultWorkerCount() {
    // hardware_concurrency() may return 0 when the count is unknown; the resulting -1 is raised to
    // 2. A count of 6 gives 5 workers, 16 gives 8.
    int hardware = static_cast<int>(std::thread::hardware_concurrency());
    return std::clamp(hardware - 1, 2, 8);
}

std::atomic<WorkerPool*> gStarted{nullptr};

WorkerPool& Pool() {
    static WorkerPool pool(DefaultWorkerCount());
    gStarted.store(&pool, std::memory_order_release);
    return pool;
}

} // namespace

void ThreadPool::Run(std::function<void()> work) {
    if (work) {
        Pool().Run(std::move(work));
    }
}

int ThreadPool::WorkerCount() {
    return Pool().size();
}

bool ThreadPool::IsWorkerThread() {
    return tIsWorker;
}

bool ThreadPool::WaitIdle(std::chrono::milliseconds timeout) {
    if (tIsWorker) {
        return false; // a worker waiting for the pool to be idle would wait for itself
    }
    // Reads the pointer instead of calling Pool(), so waiting does not start the workers; null
    // means no pool was created and counts as idle.
    WorkerPool* pool = gStarted.load(std::memory_order_acquire);
    return pool == nullptr || pool->WaitIdle(timeout);
}

} // namespace Engine
