/*
 * Turns changes of the enabled flag into Lifecycle calls.
 */
#include "engine/core/Behaviour.h"

#include "engine/core/Lifecycle.h"

namespace Engine {

void Behaviour::SetEnabled(bool enabled) {
    if (_enabled == enabled) {
        return;
    }
    _enabled = enabled;
    // A behaviour that is not alive only stores the flag, with no lifecycle call.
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
