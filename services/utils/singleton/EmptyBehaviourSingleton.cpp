/*
 * Keeps the object that carries this component, children included, alive across scene loads.
 */
#include "services/utils/singleton/EmptyBehaviourSingleton.h"

#include "engine/core/GameObject.h"

namespace ORVANE::Utils::Singleton {

void EmptyBehaviourSingleton::OnAwake() {
    Engine::DontDestroyOnLoad(gameObject());
}

} // namespace ORVANE::Utils::Singleton
