/*
 * Turns pointer, selection and interactable changes into one visual state. The event handlers only
 * record flags and call RefreshState, which derives the state from them and passes it to
 * DoStateTransition when it differs from the one shown. LateUpdate repeats the check each frame
 * for changes that arrive without an event.
 */
#include "engine/ui/Selectable.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"

namespace Engine::UI {

void Selectable::SetInteractable(bool value) {
    if (_interactable == value) {
        return;
    }
    _interactable = value;
    // A widget that can no longer be used gives up the selection, if it holds it.
    if (!_interactable) {
        if (EventSystem* system = EventSystem::current();
            system != nullptr && system->currentSelectedGameObject() == gameObject()) {
            system->SetSelectedGameObject(nullptr);
        }
    }
    RefreshState(false);
}

void Selectable::SetTargetGraphic(Graphic* graphic) {
    _targetGraphic = graphic;
    // The new graphic has not been tinted yet; clearing this makes the next RefreshState apply the
    // state even if it is unchanged.
    _stateShown = false;
}

bool Selectable::IsInteractable() const {
    return _interactable && CanvasGroup::AllowsInteraction(gameObject());
}

// The order of the tests is the priority. A widget clicked and still under the pointer is Pressed
// while held and then Selected, not Highlighted, because selection is tested before the pointer.
Selectable::SelectionState Selectable::currentSelectionState() const {
    if (!IsInteractable()) {
        return SelectionState::Disabled;
    }
    if (_pointerDown) {
        return SelectionState::Pressed;
    }
    if (_hasSelection) {
        return SelectionState::Selected;
    }
    if (_pointerInside) {
        return SelectionState::Highlighted;
    }
    return SelectionState::Normal;
}

void Selectable::Select() {
    EventSystem* system = EventSystem::current();
    // Asking for a selection while the event system is in the middle of changing one would nest
    // the two changes.
    if (system == nullptr || system->alreadySelecting()) {
        return;
    }
    system->SetSelectedGameObject(gameObject());
}

void Selectable::OnPointerDown(PointerEventData& eventData) {
    if (eventData.button != PointerEventData::InputButton::Left) {
        return;
    }
    if (IsInteractable() && EventSystem::current() != nullptr) {
        Select();
    }
    // Recorded even when not interactable; the state stays Disabled until interaction is allowed.
    _pointerDown = true;
    RefreshState(false);
}

void Selectable::OnPointerUp(PointerEventData& eventData) {
    if (eventData.button != PointerEventData::InputButton::Left) {
        return;
    }
    _pointerDown = false;
    RefreshState(false);
}

void Selectable::OnPointerEnter(PointerEventData&) {
    _pointerInside = true;
    RefreshState(false);
}

void Selectable::OnPointerExit(PointerEventData&) {
    _pointerInside = false;
    RefreshState(false);
}

void Selectable::OnSelect(BaseEventData&) {
    _hasSelection = true;
    RefreshState(false);
}

void Selectable::OnDeselect(BaseEventData&) {
    _hasSelection = false;
    RefreshState(false);
}

void Selectable::Awake() {
    // Falls back to the graphic on the same object only when none was assigned.
    if (!_targetGraphic.IsAssigned()) {
        _targetGraphic = GetComponent<Graphic>();
    }
}

void Selectable::OnEnable() {
    _stateShown = false;
    RefreshState(true);
}

void Selectable::OnDisable() {
    // The flags are cleared here so that a press, hover or selection from before does not show
    // when the widget is enabled again.
    _pointerDown = false;
    _pointerInside = false;
    _hasSelection = false;
    _stateShown = false;
    if (Graphic* graphic = _targetGraphic.get(); graphic != nullptr && _transition == Transition::ColorTint) {
        // White at zero duration removes the tint at once, so the graphic is not left in the
        // colour of its last state.
        graphic->CrossFadeColor(Color::white(), 0.0f, true, true);
    }
}

void Selectable::LateUpdate() {
    // A canvas group above may have changed what this can do.
    RefreshState(false);
}

void Selectable::RefreshState(bool instant) {
    if (!isActiveAndEnabled()) {
        return;
    }
    SelectionState state = currentSelectionState();
    // Without this test LateUpdate would restart the fade every frame.
    if (_stateShown && state == _shownState) {
        return;
    }
    _shownState = state;
    _stateShown = true;
    DoStateTransition(state, instant);
}

void Selectable::DoStateTransition(SelectionState state, bool instant) {
    if (_transition != Transition::ColorTint) {
        return;
    }
    Graphic* graphic = _targetGraphic.get();
    if (graphic == nullptr) {
        return;
    }
    // Normal has no case of its own and keeps this colour through the default branch.
    Color color = _colors.normalColor;
    switch (state) {
    case SelectionState::Highlighted:
        color = _colors.highlightedColor;
        break;
    case SelectionState::Pressed:
        color = _colors.pressedColor;
        break;
    case SelectionState::Selected:
        color = _colors.selectedColor;
        break;
    case SelectionState::Disabled:
        color = _colors.disabledColor;
        break;
    default:
        break;
    }
    graphic->CrossFadeColor(color * _colors.colorMultiplier, instant ? 0.0f : _colors.fadeDuration, true, true);
}

} // namespace Engine::UI
