#pragma once

namespace Engine::UI {
class CanvasGroup;
}

namespace ORVANE::GameUI::Global::Transition {

// Switches of a canvas group that covers and popups share.
class TransitionHelper {
public:
    // Interactable and blocking pointers, both to `flag`.
    static void SetInteractable(Engine::UI::CanvasGroup* group, bool flag);
    // Activates or deactivates the group's object.
    static void SetActive(Engine::UI::CanvasGroup* group, bool flag);
    // SetInteractable, then SetActive.
    static void SetActiveAndInteractable(Engine::UI::CanvasGroup* group, bool flag);
};

} // namespace ORVANE::GameUI::Global::Transition
