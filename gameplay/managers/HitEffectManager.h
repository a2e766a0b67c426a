#pragma once

#include "engine/math/Vector3.h"
#include "gameplay/managers/HitAccuracy.h"
#include "services/utils/singleton/ComponentSingleton.h"

namespace Engine {
class Transform;
}

namespace ORVANE::Gameplay::Managers {

// Shows the hit effect of a judgement at a place on a track. The effect views and their pools belong to this
// manager; until it has effect templates it shows nothing.
class HitEffectManager : public Utils::Singleton::ComponentSingleton<HitEffectManager> {
public:
    float HitFxSize = 1.0f;

    // A Miss shows nothing; otherwise an effect is parented under `parent` at the local place.
    static void ShowHitEffect(HitAccuracy accuracy, Engine::Transform* parent, const Engine::Vector3& localPosition,
                              const Engine::Vector3& localEulerAngles);
    // How many effects were asked for in this scene (what a judgement showed).
    int ShownCount() const { return _shown; }

private:
    int _shown = 0;
};

} // namespace ORVANE::Gameplay::Managers
