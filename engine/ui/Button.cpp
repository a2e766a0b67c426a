/*
 * Passes left-button clicks on to Press, which invokes the listeners only while the button is
 * active and interactable.
 */
#include "engine/ui/Button.h"

namespace Engine::UI {

void Button::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button != PointerEventData::InputButton::Left) {
        return;
    }
    Press();
}

void Button::Press() {
    if (!isActiveAndEnabled() || !IsInteractable()) {
        return;
    }
    _onClick.Invoke();
}

} // namespace Engine::UI
