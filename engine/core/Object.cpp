/*
 * Gives objects their ids and life blocks, and carries out destroys at once or later. Destroy asks
 * the object whether to wait; if so, an entry with a due time stays in the pending list until
 * ProcessPendingDestroys reaches it.
 */
#include "engine/core/Object.h"

#include <vector>

#include "engine/core/StaticReset.h"
#include "engine/time/Time.h"

namespace Engine {
namespace {

std::atomic<int> nextInstanceId{1};

struct PendingDestroy {
    Ref<Object> object;
    double due = 0;
};

// Destroys are asked for and run on the main thread only.
std::vector<PendingDestroy>& Pending() {
    static std::vector<PendingDestroy>& state = StaticReset::MakeState<std::vector<PendingDestroy>>(
        "Engine::PendingDestroys", [](auto&) { Object::ClearPendingDestroys(); });
    return state;
}

} // namespace

Object::Object() : Object(std::string()) {}

Object::Object(std::string name)
    : _name(std::move(name)), _instanceId(nextInstanceId.fetch_add(1, std::memory_order_relaxed)),
      _life(std::make_shared<detail::LifeBlock>()) {}

// Covers objects freed without DestroyObject, so their Refs read null too.
Object::~Object() {
    MarkDestroyed();
}

void Destroy(Object* object, float delaySeconds) {
    if (object == nullptr || !object->IsAlive()) {
        return;
    }
    if (!object->OnDestroyRequested(delaySeconds)) {
        object->DestroyObject();
        return;
    }
    // At time 10 a delay of 2.5 is due at 12.5; no delay gives 0, which the next pass takes.
    double due = delaySeconds > 0 ? Time::timeAsDouble() + delaySeconds : 0;
    Pending().push_back(PendingDestroy{Ref<Object>(object), due});
}

void DestroyImmediate(Object* object) {
    if (object != nullptr && object->IsAlive()) {
        object->DestroyObject();
    }
}

void Object::ProcessPendingDestroys(double now) {
    auto& pending = Pending();
    // A teardown may ask for more destroys; those due now run in this same pass.
    for (bool progressed = true; progressed;) {
        progressed = false;
        std::vector<PendingDestroy> due;
        std::vector<PendingDestroy> later;
        for (auto& entry : pending) {
            (entry.due <= now ? due : later).push_back(std::move(entry));
        }
        // The list is replaced before any teardown runs, as teardowns may append to it.
        pending = std::move(later);
        for (auto& entry : due) {
            // Null when the object is already gone, for example when it was queued twice.
            if (Object* object = entry.object.get()) {
                object->DestroyObject();
                progressed = true;
            }
        }
        progressed = progressed && !pending.empty();
    }
}

void Object::ClearPendingDestroys() {
    Pending().clear();
}

} // namespace Engine
