#include "engine/core/Behaviour.h"

#include "engine/core/Debug.h"
#include "engine/core/Lifecycle.h"

namespace Engine {

void Behaviour::SetEnabled(bool enabled) {
    if (_enabled == enabled) {
        return;
    }
    _enabled = enabled;
    if (!IsAlive()) {
        return;
    }
    if (enabled) {
        Lifecycle::Enable(this);
    } else {
        Lifecycle::Disable(this);
    }
}

bool Behaviour::isActiveAndEnabled() const {
    return _enabled && IsAlive() && gameObject() != nullptr && gameObject()->activeInHierarchy();
}

} // namespace Engine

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

} // namespace Engine
