#pragma once

#include <functional>
#include <memory>
#include <vector>

namespace Engine {

class Behaviour;
class Object;

// The engine's side of the behaviour lifecycle: every live behaviour in execution order, the pending Starts, the
// Awake/OnEnable batches of scene builds and Instantiate, and the graveyard where destroyed scene objects wait to be
// freed at a safe point (after the deferred destroys of the frame), so that code still running on a destroyed
// object never touches freed memory. Engine-internal; main thread only.
class Lifecycle {
public:
    static void Register(Behaviour* behaviour);
    static void Unregister(Behaviour* behaviour);

    // Runs Awake (once) and OnEnable for the behaviours that qualify, sorted by execution order then creation
    // order, or queues them while a batch is open.
    static void Activate(const std::vector<Behaviour*>& behaviours);
    // OnDisable for those that were enabled; their routines stop.
    static void Deactivate(const std::vector<Behaviour*>& behaviours);
    static void Enable(Behaviour* behaviour);
    static void Disable(Behaviour* behaviour);
    // OnDisable (if enabled), routines stopped, OnDestroy (if awoken), then unregistered.
    static void TearDown(Behaviour* behaviour, bool runCallbacks);

    // While a batch is open, Awake/OnEnable wait until the outermost batch closes.
    static void BeginBatch();
    static void EndBatch();

    // The frame phases.
    static void RunStarts();
    static void RunUpdates();
    static void RunLateUpdates();
    static void SendFocus(bool hasFocus);
    static void SendPause(bool paused);
    static void SendQuit();

    static void Bury(std::unique_ptr<Object> object);
    static void FlushGraveyard();

    // Execution order, then creation order.
    static bool Before(const Behaviour* a, const Behaviour* b);

    static void Reset();

    // Stops the behaviour's frame routines (deactivation, destruction). Defined beside the scheduler, in
    // engine/tasks/BehaviourRoutines.cpp.
    static void StopRoutinesOf(Behaviour* behaviour);

private:
    // Sends a message to every live, enabled behaviour (and started, for the frame messages) in execution order.
    static void Broadcast(bool startedOnly, const std::function<void(Behaviour*)>& message);
};

// Opens a Lifecycle batch for its lifetime.
class ActivationBatch {
public:
    ActivationBatch() { Lifecycle::BeginBatch(); }
    ~ActivationBatch() { Lifecycle::EndBatch(); }
    ActivationBatch(const ActivationBatch&) = delete;
    ActivationBatch& operator=(const ActivationBatch&) = delete;
};

} // namespace Engine
