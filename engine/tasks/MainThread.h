#pragma once

#include <functional>
#include <memory>
#include <thread>

namespace Engine {

// One entry of the main thread's queue: posted work, or a wait (delay, next frame, predicate) that is polled at every
// Pump until it is over. Destroying an entry that never finished drops what it owns (a suspended coroutine).
class PendingWork {
public:
    virtual ~PendingWork() = default;
    // Runs on the main thread during Pump; returns true when the entry is done and can go.
    virtual bool Poll() = 0;
};

// The engine's main thread, where all game logic runs, and its queue of continuations. Post() may be called from any
// thread; the frame loop calls Pump() once per frame (phase 6), which runs everything posted before it started and
// the waits whose time has come, in posting order. What is posted while Pump runs waits for the next Pump.
class MainThread {
public:
    // Records the calling thread as the main thread (the host does this at start-up; the first Pump does it too
    // when nobody did).
    static void SetCurrentAsMain();
    static bool IsMainThread();
    // The recorded main thread; a default id while none is recorded.
    static std::thread::id id();

    static void Post(std::function<void()> work);
    static void PostWork(std::unique_ptr<PendingWork> work);
    static void Pump();
    // Entries waiting in the queue (posted work and waits that are not over).
    static size_t PendingCount();
};

} // namespace Engine
