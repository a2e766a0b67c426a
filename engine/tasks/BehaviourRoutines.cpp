// The routine side of behaviours and of their lifecycle: Behaviour's routine calls and Lifecycle's stop hook live
// here, beside the scheduler, so that engine/core does not depend on engine/tasks.
#include <utility>

#include "engine/core/Behaviour.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifecycle.h"
#include "engine/tasks/Routine.h"
#include "engine/tasks/RoutineScheduler.h"

namespace Engine {

RoutineHandle Behaviour::StartRoutine(Routine routine) {
    if (!IsAlive() || gameObject() == nullptr || !gameObject()->activeInHierarchy()) {
        Debug::LogError("Coroutine couldn't be started because the game object '" + name() + "' is inactive!");
        return {};
    }
    return RoutineScheduler::Start(Ref<Object>(this), std::move(routine));
}

void Behaviour::StopRoutine(RoutineHandle handle) {
    RoutineScheduler::Stop(handle);
}

void Behaviour::StopAllRoutines() {
    RoutineScheduler::StopAll(this);
}

void Lifecycle::StopRoutinesOf(Behaviour* behaviour) {
    RoutineScheduler::StopAll(behaviour);
}

} // namespace Engine
