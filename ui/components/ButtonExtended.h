#pragma once

#include "engine/ui/Button.h"

namespace ORVANE::GameUI::Global::Components {

// A button that lets at most one click a frame through across all such buttons: the first click the event system
// reports in a frame runs its listeners and locks the others until the next frame. A click on one that is not
// active or not interactable is ignored and takes no lock; any pointer button clicks.
class ButtonExtended : public Engine::UI::Button {
public:
    // A click was delivered in this frame.
    static bool IsFrameLocking();

    void OnPointerClick(Engine::UI::PointerEventData& eventData) override;
};

} // namespace ORVANE::GameUI::Global::Components
