#include "engine/tasks/MainThread.h"

#include <atomic>
#include <deque>
#include <exception>
#include <mutex>

#include "engine/core/Debug.h"
#include "engine/core/StaticReset.h"
#include "engine/tasks/ThreadPool.h"

namespace Engine {
namespace {

using Queue = std::deque<std::unique_ptr<PendingWork>>;

class PostedWork final : public PendingWork {
public:
    explicit PostedWork(std::function<void()> work) : _work(std::move(work)) {}
    bool Poll() override {
        _work();
        return true;
    }

private:
    std::function<void()> _work;
};

struct MainThreadState {
    std::atomic<std::thread::id> mainId{};
    std::mutex mutex;
    Queue queue;
    bool pumping = false; // main thread only
};

void ResetMainThread();

// Never destroyed: coroutines that wait in the queue at exit stay reachable, and nothing runs during static
// destruction.
MainThreadState& State() {
    static MainThreadState& state =
        StaticReset::MakeState<MainThreadState>("Engine::MainThread", [](MainThreadState&) { ResetMainThread(); });
    return state;
}

void ResetMainThread() {
    // Work still running on the pool may post to the queue, so it finishes first.
    if (!ThreadPool::WaitIdle()) {
        Debug::LogWarning("MainThread reset: the thread pool did not become idle");
    }
    auto& s = State();
    // Dropping a wait destroys the coroutine it holds, whose destructors may post again: repeat until quiet.
    for (int round = 0; round < 100; ++round) {
        Queue dropped;
        {
            std::lock_guard lock(s.mutex);
            dropped.swap(s.queue);
        }
        if (dropped.empty()) {
            break;
        }
        dropped.clear();
    }
}

} // namespace

void MainThread::SetCurrentAsMain() {
    State().mainId.store(std::this_thread::get_id(), std::memory_order_release);
}

bool MainThread::IsMainThread() {
    return State().mainId.load(std::memory_order_acquire) == std::this_thread::get_id();
}

std::thread::id MainThread::id() {
    return State().mainId.load(std::memory_order_acquire);
}

void MainThread::Post(std::function<void()> work) {
    if (work) {
        PostWork(std::make_unique<PostedWork>(std::move(work)));
    }
}

void MainThread::PostWork(std::unique_ptr<PendingWork> work) {
    if (!work) {
        return;
    }
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.queue.push_back(std::move(work));
}

size_t MainThread::PendingCount() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    return s.queue.size();
}

void MainThread::Pump() {
    auto& s = State();
    std::thread::id none{};
    s.mainId.compare_exchange_strong(none, std::this_thread::get_id(), std::memory_order_acq_rel);
    if (!IsMainThread()) {
        Debug::LogError("MainThread::Pump called off the main thread");
        return;
    }
    if (s.pumping) {
        return;
    }
    s.pumping = true;
    Queue batch;
    {
        std::lock_guard lock(s.mutex);
        batch.swap(s.queue);
    }
    Queue waiting;
    for (auto& work : batch) {
        bool done = true;
        try {
            done = work->Poll();
        } catch (const std::exception& e) {
            Debug::LogException(e);
        } catch (...) {
            Debug::LogException(std::string_view("Unknown exception in main-thread work"));
        }
        if (!done) {
            waiting.push_back(std::move(work));
        } else {
            work.reset();
        }
    }
    if (!waiting.empty()) {
        // The waits that are not over keep their place ahead of what was posted meanwhile.
        std::lock_guard lock(s.mutex);
        for (auto it = waiting.rbegin(); it != waiting.rend(); ++it) {
            s.queue.push_front(std::move(*it));
        }
    }
    s.pumping = false;
}

} // namespace Engine
