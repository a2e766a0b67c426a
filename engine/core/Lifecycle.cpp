/*
 * Takes behaviours from Awake to OnDestroy and holds destroyed objects until they are freed.
 * Register keeps one sorted list, which Broadcast walks for the frame and application messages.
 * Activate runs Awake and OnEnable and queues the behaviour for RunStarts, which must come before
 * the first Update since RunUpdates skips unstarted behaviours. The flags _awoken, _enableCalled
 * and _started on each behaviour decide which callback may run next.
 */
#include "engine/core/Lifecycle.h"

#include "engine/core/ScratchVector.h"

#include <algorithm>

#include "engine/core/Behaviour.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"

namespace Engine {
namespace {

struct LifecycleState {
    std::vector<Behaviour*> registry; // sorted by execution order, then creation order
    // Entries join just before their Awake and stay until Start has run or the behaviour is
    // unregistered, so one that is disabled keeps waiting here.
    std::vector<Behaviour*> startPending;
    // May name the same behaviour more than once; Activate removes the repeats.
    std::vector<Behaviour*> batchQueue;
    int batchDepth = 0;
    std::vector<std::unique_ptr<Object>> graveyard;
};

LifecycleState& State() {
    static LifecycleState state;
    return state;
}

} // namespace

// Register and Unregister search the registry by this order, so a registered behaviour's execution
// order and sequence must not change.
bool Lifecycle::Before(const Behaviour* a, const Behaviour* b) {
    if (a->_executionOrder != b->_executionOrder) {
        return a->_executionOrder < b->_executionOrder;
    }
    return a->_sequence < b->_sequence;
}

namespace {

struct BehaviourOrder {
    bool operator()(const Behaviour* a, const Behaviour* b) const { return Lifecycle::Before(a, b); }
};

bool OnActiveObject(const Behaviour* behaviour) {
    return behaviour->IsAlive() && behaviour->gameObject() != nullptr && behaviour->gameObject()->activeInHierarchy();
}

} // namespace

void Lifecycle::Register(Behaviour* behaviour) {
    auto& registry = State().registry;
    registry.insert(std::upper_bound(registry.begin(), registry.end(), behaviour, BehaviourOrder{}), behaviour);
}

void Lifecycle::Unregister(Behaviour* behaviour) {
    auto& s = State();
    auto [first, last] = std::equal_range(s.registry.begin(), s.registry.end(), behaviour, BehaviourOrder{});
    // The binary search narrows to entries with an equal key, and the pointer then picks the exact
    // one; a behaviour that is not registered erases nothing.
    auto it = std::find(first, last, behaviour);
    if (it != last) {
        s.registry.erase(it);
    }
    std::erase(s.startPending, behaviour);
    std::erase(s.batchQueue, behaviour);
}

void Lifecycle::Activate(const std::vector<Behaviour*>& behaviours) {
    auto& s = State();
    if (s.batchDepth > 0) {
        // Nothing is checked at this point: whether a behaviour is alive, active and enabled is
        // judged when the batch closes.
        s.batchQueue.insert(s.batchQueue.end(), behaviours.begin(), behaviours.end());
        return;
    }
    ScratchVector<Behaviour*> scratch;
    std::vector<Behaviour*>& ordered = *scratch;
    ordered.assign(behaviours.begin(), behaviours.end());
    if (ordered.size() <= 32) {
        // A short list (one pooled object's behaviours) sorts in place, without the buffer stable_sort takes.
        for (size_t i = 1; i < ordered.size(); ++i) {
            // Execution orders 10, 0, 5 become 0, 10, 5 and then 0, 5, 10. Equal keys are not
            // swapped, so this branch is as stable as the other.
            for (size_t j = i; j > 0 && BehaviourOrder{}(ordered[j], ordered[j - 1]); --j) {
                std::swap(ordered[j], ordered[j - 1]);
            }
        }
    } else {
        std::stable_sort(ordered.begin(), ordered.end(), BehaviourOrder{});
    }
    ordered.erase(std::unique(ordered.begin(), ordered.end()), ordered.end());
    for (Behaviour* b : ordered) {
        if (!OnActiveObject(b)) {
            continue;
        }
        if (!b->_awoken) {
            // Set before the call, so an Awake that leads back into Activate does not run a second
            // time.
            b->_awoken = true;
            s.startPending.push_back(b);
            Debug::CatchAndLog([b] { b->Awake(); });
        }
        // Tested again because Awake may have disabled the behaviour, or deactivated or destroyed
        // its object.
        if (OnActiveObject(b) && b->_enabled && !b->_enableCalled) {
            b->_enableCalled = true;
            Debug::CatchAndLog([b] { b->OnEnable(); });
        }
    }
}

void Lifecycle::Deactivate(const std::vector<Behaviour*>& behaviours) {
    for (Behaviour* b : behaviours) {
        if (!b->IsAlive()) {
            continue;
        }
        StopRoutinesOf(b);
        // OnDisable answers only an earlier OnEnable; clearing the flag first keeps a nested call
        // from sending it twice.
        if (b->_enableCalled) {
            b->_enableCalled = false;
            Debug::CatchAndLog([b] { b->OnDisable(); });
        }
    }
}

// On an inactive object this does nothing. A behaviour that never awoke goes through Activate,
// which puts Awake first and respects an open batch; _enabled must already be set by then, or
// OnEnable is left out.
void Lifecycle::Enable(Behaviour* behaviour) {
    if (!OnActiveObject(behaviour)) {
        return;
    }
    if (!behaviour->_awoken) {
        Activate({behaviour});
    } else if (!behaviour->_enableCalled) {
        behaviour->_enableCalled = true;
        Debug::CatchAndLog([behaviour] { behaviour->OnEnable(); });
    }
}

void Lifecycle::Disable(Behaviour* behaviour) {
    if (behaviour->_enableCalled) {
        behaviour->_enableCalled = false;
        Debug::CatchAndLog([behaviour] { behaviour->OnDisable(); });
    }
}

// OnDisable comes before OnDestroy, and a behaviour that never awoke gets no OnDestroy. Without
// callbacks the flag is still cleared, so Broadcast passes over it.
void Lifecycle::TearDown(Behaviour* behaviour, bool runCallbacks) {
    StopRoutinesOf(behaviour);
    if (runCallbacks) {
        Disable(behaviour);
        if (behaviour->_awoken) {
            Debug::CatchAndLog([behaviour] { behaviour->OnDestroy(); });
        }
    }
    behaviour->_enableCalled = false;
    Unregister(behaviour);
}

void Lifecycle::BeginBatch() {
    ++State().batchDepth;
}

void Lifecycle::EndBatch() {
    auto& s = State();
    // Two nested batches count 2, 1, 0 and only the last step activates; a call with no batch open
    // is ignored.
    if (s.batchDepth > 0 && --s.batchDepth == 0) {
        // The queue is moved out first because an Awake may open a batch of its own and fill it
        // again.
        auto queued = std::move(s.batchQueue);
        s.batchQueue.clear();
        Activate(queued);
    }
}

void Lifecycle::RunStarts() {
    auto& s = State();
    // Behaviours made during Start get theirs in the same phase; the pass count only guards against a Start that
    // makes a new behaviour every time.
    for (int pass = 0; pass < 16 && !s.startPending.empty(); ++pass) {
        // Works on a copy, since a Start may add or unregister behaviours and so change
        // startPending during the loop.
        auto pending = s.startPending;
        std::stable_sort(pending.begin(), pending.end(), BehaviourOrder{});
        bool started = false;
        for (Behaviour* b : pending) {
            if (!b->IsAlive() || b->_started || !b->_awoken || !b->_enableCalled || b->_destroyPending ||
                b->gameObject()->IsDestroyPending()) {
                continue;
            }
            b->_started = true;
            started = true;
            Debug::CatchAndLog([b] { b->Start(); });
        }
        std::erase_if(s.startPending, [](Behaviour* b) { return b->_started; });
        // When all that is left is disabled or being destroyed, another pass would change nothing;
        // those entries wait for a later call.
        if (!started) {
            break;
        }
    }
}

void Lifecycle::RunUpdates() {
    Broadcast(true, [](Behaviour* b) { b->Update(); });
}

void Lifecycle::RunLateUpdates() {
    Broadcast(true, [](Behaviour* b) { b->LateUpdate(); });
}

void Lifecycle::SendFocus(bool hasFocus) {
    // Focus, pause and quit pass false, so they also reach enabled behaviours whose Start has not
    // run yet.
    Broadcast(false, [hasFocus](Behaviour* b) { b->OnApplicationFocus(hasFocus); });
}

void Lifecycle::SendPause(bool paused) {
    Broadcast(false, [paused](Behaviour* b) { b->OnApplicationPause(paused); });
}

void Lifecycle::SendQuit() {
    Broadcast(false, [](Behaviour* b) { b->OnApplicationQuit(); });
}

void Lifecycle::Broadcast(bool startedOnly, const std::function<void(Behaviour*)>& message) {
    // A snapshot: behaviours made during the broadcast wait for the next one.
    auto snapshot = State().registry;
    for (Behaviour* b : snapshot) {
        // Checked right before each send, because an earlier receiver may have destroyed or
        // disabled this one.
        if (b->IsAlive() && b->_enableCalled && (!startedOnly || b->_started)) {
            Debug::CatchAndLog([&message, b] { message(b); });
        }
    }
}

void Lifecycle::Bury(std::unique_ptr<Object> object) {
    if (object) {
        State().graveyard.push_back(std::move(object));
    }
}

void Lifecycle::FlushGraveyard() {
    auto& graveyard = State().graveyard;
    while (!graveyard.empty()) {
        // Freeing an object may bury others; they land in the emptied list and the loop takes them
        // next.
        auto dead = std::move(graveyard);
        graveyard.clear();
        dead.clear();
    }
}

// Clears the lists without OnDisable or OnDestroy. The depth returns to zero because a batch left
// open would make later Activate calls only queue.
void Lifecycle::Reset() {
    FlushGraveyard();
    auto& s = State();
    s.registry.clear();
    s.startPending.clear();
    s.batchQueue.clear();
    s.batchDepth = 0;
}

} // namespace Engine
