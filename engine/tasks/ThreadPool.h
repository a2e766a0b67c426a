#pragma once

#include <chrono>
#include <functional>

namespace Engine {

// The engine's pool of worker threads for decoding, handle creation, HTTP and file reads. A fixed number of workers
// starts at the first Run. Work runs in the order it was queued, as workers free up; an exception escaping a piece of
// work is logged. At exit the queued work is finished and the workers are joined.
class ThreadPool {
public:
    static void Run(std::function<void()> work);
    static int WorkerCount();
    // True on one of the pool's worker threads.
    static bool IsWorkerThread();
    // Waits until no work is queued or running; false when that did not happen within the timeout.
    static bool WaitIdle(std::chrono::milliseconds timeout = std::chrono::seconds(10));
};

} // namespace Engine
