/*
 * Takes hit effects from pools, places them on a track and takes them back. InitHitEffects makes
 * one pool slot per template, and the slot number equals the number of the accuracy. ShowHitEffect
 * draws from that slot, and ReturnHitEffect needs the same index to put the effect back where it
 * came from.
 */
#include "gameplay/managers/HitEffectManager.h"

#include "engine/core/GameObject.h"
#include "engine/scene/Transform.h"
#include "gameplay/controls/HitEffectControl.h"
#include "gameplay/managers/LevelManager.h"

namespace ORVANE::Gameplay::Managers {

void HitEffectManager::OnAwake() {
    // A manager that is not the current instance, or a scene without a level, makes no pools;
    // ShowHitEffect then finds no slot and returns.
    if (Instance() != this || !LevelManager::HasLevel()) {
        return;
    }
    InitHitEffects();
}

void HitEffectManager::InitHitEffects() {
    _hitEffectPools.clear();
    for (size_t i = 0; i < hitEffects.size(); ++i) {
        // A template without a matching length entry gets a pool of size 0.
        const int length = i < hitEffectsLength.size() ? hitEffectsLength[i] : 0;
        // An empty template still takes a slot, as null, so the later indexes keep matching their
        // accuracy. Users of the list must therefore test both the range and the pointer.
        _hitEffectPools.push_back(hitEffects[i] ? std::make_unique<Pool>(hitEffects[i], length, transform()) : nullptr);
    }
}

const HitEffectManager::Pool* HitEffectManager::PoolOf(int index) const {
    return index >= 0 && index < static_cast<int>(_hitEffectPools.size())
               ? _hitEffectPools[static_cast<size_t>(index)].get()
               : nullptr;
}

void HitEffectManager::ShowHitEffect(HitAccuracy accuracy, Engine::Transform* parent,
                                     const Engine::Vector3& localPosition, const Engine::Vector3& localEulerAngles) {
    if (accuracy == HitAccuracy::Miss) {
        return;
    }
    HitEffectManager* instance = Instance();
    const int index = static_cast<int>(accuracy);
    if (instance == nullptr || index < 0 || index >= static_cast<int>(instance->_hitEffectPools.size())) {
        return;
    }
    Pool* pool = instance->_hitEffectPools[static_cast<size_t>(index)].get();
    if (pool == nullptr) {
        return;
    }
    ++instance->_shown;
    // An effect taken from the pool is activated, which clears its playing flag, so the first one plays; should
    // one still refuse, it goes back and the next is tried, once around the pool at most (then a new one is made).
    Controls::HitEffectControl* effect = nullptr;
    for (int tries = pool->Count() + 1; tries > 0 && effect == nullptr; --tries) {
        Controls::HitEffectControl* candidate = pool->PrepareObject();
        bool success = false;
        // The index goes in with the play call; it is the number of the pool this effect belongs
        // to.
        candidate->Play(index, success);
        if (success) {
            effect = candidate;
        } else {
            pool->ReturnObject(Engine::Ref<Controls::HitEffectControl>(candidate));
        }
    }
    if (effect == nullptr) {
        return;
    }
    Engine::Transform* place = effect->transform();
    // The parent is set first because the position, angles and scale below are local to it. They
    // are all written anew, as a pooled effect still carries those of its last use.
    place->SetParent(parent, false);
    place->SetLocalPosition(localPosition);
    place->SetLocalEulerAngles(localEulerAngles);
    place->SetLocalScale(Engine::Vector3(1, 1, 1) * instance->HitFxSize);
    if (place->childCount() > 0) {
        // The first child takes the world rotation of the effect's root.
        place->GetChild(0)->SetRotation(place->rotation());
    }
}

void HitEffectManager::ReturnHitEffect(Controls::HitEffectControl* effect, int returnedIndex) {
    HitEffectManager* instance = Instance();
    if (effect == nullptr || instance == nullptr) {
        return;
    }
    // The effect leaves the track before it is pooled, so an idle one does not stay under an
    // object of the level.
    effect->transform()->SetParent(instance->transform(), true);
    if (returnedIndex >= 0 && returnedIndex < static_cast<int>(instance->_hitEffectPools.size()) &&
        instance->_hitEffectPools[static_cast<size_t>(returnedIndex)] != nullptr) {
        instance->_hitEffectPools[static_cast<size_t>(returnedIndex)]->ReturnObject(
            Engine::Ref<Controls::HitEffectControl>(effect));
    } else {
        // Without a pool for the index the effect is only switched off and stays under the
        // manager's object.
        effect->gameObject()->SetActive(false);
    }
}

} // namespace ORVANE::Gameplay::Managers
