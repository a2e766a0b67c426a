/*
 * Hands out note views from five pools and takes them back, so that views are reused while the
 * level plays. OnAwake has to run first: until then the pools are null and PrepareNote yields
 * null. PrepareNote and ReturnNote both pick the pool through PoolIndex, so a view must come back
 * with the type it was taken for.
 */
#include "gameplay/managers/NotePoolManager.h"

#include "engine/scene/Transform.h"
#include "gameplay/managers/LevelManager.h"
#include "gameplay/views/NoteView.h"

namespace ORVANE::Gameplay::Managers {

int NotePoolManager::PoolIndex(Data::NoteType type) {
    const int index = static_cast<int>(type);
    return index >= 0 && index < 5 ? index : 0;
}

void NotePoolManager::OnAwake() {
    if (Instance() != this || !LevelManager::HasLevel()) {
        return;
    }
    // The order must match the numeric values of NoteType, because PoolIndex turns a type straight
    // into a slot. An empty template leaves its slot null.
    const Engine::Template* templates[] = {&clickTemplate, &dragTemplate, &dFlickTemplate, &holdTemplate,
                                           &flickTemplate};
    for (int i = 0; i < 5; ++i) {
        if (*templates[i]) {
            _pools[static_cast<size_t>(i)] = std::make_unique<Pool>(*templates[i], kPoolLength, poolTransform.get());
        }
    }
}

Views::NoteView* NotePoolManager::PrepareNote(Data::NoteType type) {
    Pool* pool = _pools[static_cast<size_t>(PoolIndex(type))].get();
    return pool != nullptr ? pool->PrepareObject() : nullptr;
}

void NotePoolManager::ReturnNote(Data::NoteType type, Views::NoteView* view) {
    Pool* pool = _pools[static_cast<size_t>(PoolIndex(type))].get();
    if (view == nullptr || pool == nullptr) {
        return;
    }
    view->transform()->SetParent(poolTransform.get(), false);
    pool->ReturnObject(Engine::Ref<Views::NoteView>(view));
}

const NotePoolManager::Pool* NotePoolManager::PoolOf(Data::NoteType type) const {
    return _pools[static_cast<size_t>(PoolIndex(type))].get();
}

} // namespace ORVANE::Gameplay::Managers
