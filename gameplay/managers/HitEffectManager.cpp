#include "gameplay/managers/HitEffectManager.h"

namespace ORVANE::Gameplay::Managers {

void HitEffectManager::ShowHitEffect(HitAccuracy accuracy, Engine::Transform* /*parent*/,
                                     const Engine::Vector3& /*localPosition*/,
                                     const Engine::Vector3& /*localEulerAngles*/) {
    if (accuracy == HitAccuracy::Miss) {
        return;
    }
    if (HitEffectManager* instance = Instance()) {
        ++instance->_shown;
    }
}

} // namespace ORVANE::Gameplay::Managers
