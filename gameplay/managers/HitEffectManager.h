#pragma once

#include <memory>
#include <vector>

#include "engine/core/Template.h"
#include "engine/math/Vector3.h"
#include "gameplay/managers/HitAccuracy.h"
#include "services/utils/pool/ObjectPoolQueue.h"
#include "services/utils/singleton/ComponentSingleton.h"

namespace Engine {
class Transform;
}

namespace ORVANE::Gameplay::Controls {
class HitEffectControl;
}

namespace ORVANE::Gameplay::Managers {

// Shows the hit effect of a judgement at a place on a track, from one pool of effects per accuracy (0 Precise,
// 1 Great, 2 Blur) made with the scene under the manager's own object, so a hit creates no object unless a pool
// runs dry (then it keeps the new one).
class HitEffectManager : public Utils::Singleton::ComponentSingleton<HitEffectManager> {
public:
    using Pool = Utils::Pool::ObjectPoolQueue<Controls::HitEffectControl>;

    // Scene set-up: one template per accuracy (its root carries the control) and each pool's size.
    std::vector<Engine::Template> hitEffects;
    std::vector<int> hitEffectsLength;
    float HitFxSize = 1.0f;

    // A Miss shows nothing; otherwise an effect is parented under `parent` at the local place.
    static void ShowHitEffect(HitAccuracy accuracy, Engine::Transform* parent, const Engine::Vector3& localPosition,
                              const Engine::Vector3& localEulerAngles);
    // Back under the manager's object and into pool `returnedIndex` (deactivated).
    static void ReturnHitEffect(Controls::HitEffectControl* effect, int returnedIndex);

    // Makes the pools from the templates (at creation; again when the templates change).
    void InitHitEffects();

    // How many effects were shown in this scene.
    int ShownCount() const { return _shown; }
    const Pool* PoolOf(int index) const;

protected:
    void OnAwake() override;

private:
    std::vector<std::unique_ptr<Pool>> _hitEffectPools;
    int _shown = 0;
};

} // namespace ORVANE::Gameplay::Managers
