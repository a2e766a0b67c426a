/*
 * Works out what the canvas groups on an object and its ancestors amount to, by climbing the
 * parent chain from the object itself. The three static queries share one walk and differ in the
 * step they run on each enabled group.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"
#include "engine/scene/Transform.h"

namespace Engine::UI {
namespace {

// The step returns false to end the climb. A null object runs no step, so the queries return their
// starting values.
template <class Step> void WalkGroups(const GameObject* object, Step step) {
    for (const Transform* t = object != nullptr ? object->transform() : nullptr; t != nullptr; t = t->parent()) {
        for (CanvasGroup* group : t->gameObject()->GetComponents<CanvasGroup>()) {
            if (group->enabled() && !step(*group)) {
                return;
            }
        }
    }
}

} // namespace

bool CanvasGroup::AllowsInteraction(const GameObject* object) {
    bool allowed = true;
    WalkGroups(object, [&](const CanvasGroup& group) {
        if (!group.interactable()) {
            allowed = false;
            return false;
        }
        return !group.ignoreParentGroups();
    });
    return allowed;
}

bool CanvasGroup::AllowsRaycasts(const GameObject* object) {
    bool allowed = true;
    WalkGroups(object, [&](const CanvasGroup& group) {
        if (!group.blocksRaycasts()) {
            allowed = false;
            return false;
        }
        return !group.ignoreParentGroups();
    });
    return allowed;
}

// Alphas 0.5 here and 0.8 on the parent give 0.4, or 0.5 if this object's group ignores its
// parents.
float CanvasGroup::InheritedAlpha(const GameObject* object) {
    float alpha = 1.0f;
    WalkGroups(object, [&](const CanvasGroup& group) {
        alpha *= group.alpha();
        return !group.ignoreParentGroups();
    });
    return alpha;
}

} // namespace Engine::UI
