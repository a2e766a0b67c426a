/*
 * Sets a canvas group's input flags and its object's active state, apart or together; the group
 * must not be null.
 */
#include "ui/transition/TransitionHelper.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"

namespace ORVANE::GameUI::Global::Transition {

void TransitionHelper::SetInteractable(Engine::UI::CanvasGroup* group, bool flag) {
    group->SetInteractable(flag);
    group->SetBlocksRaycasts(flag);
}

void TransitionHelper::SetActive(Engine::UI::CanvasGroup* group, bool flag) {
    group->gameObject()->SetActive(flag);
}

void TransitionHelper::SetActiveAndInteractable(Engine::UI::CanvasGroup* group, bool flag) {
    // Input flags go first, so a group being shown has them when its object becomes active.
    SetInteractable(group, flag);
    SetActive(group, flag);
}

} // namespace ORVANE::GameUI::Global::Transition
