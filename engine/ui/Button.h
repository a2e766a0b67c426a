#pragma once

#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace Engine::UI {

// A selectable that runs its onClick listeners when clicked (pressed and released over it) while it is active and
// interactable.
class Button : public Selectable, public IPointerClickHandler {
public:
    using ButtonClickedEvent = UIEvent<>;

    ButtonClickedEvent& onClick() { return _onClick; }
    void OnPointerClick(PointerEventData& eventData) override;
    // Clicks the button from code, with the same checks as a pointer click.
    void Press();

private:
    ButtonClickedEvent _onClick;
};

} // namespace Engine::UI
