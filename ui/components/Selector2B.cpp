/*
 * Routes each assigned button's click through the public invoke method of its side, so clicks and
 * direct calls run the same listeners.
 */
#include "ui/components/Selector2B.h"

#include "engine/ui/Button.h"

namespace ORVANE::GameUI::Global::Components {

void Selector2B::Awake() {
    if (leftButton) {
        leftButton->onClick().AddListener([this] { InvokeLeftListener(); });
    }
    if (rightButton) {
        rightButton->onClick().AddListener([this] { InvokeRightListener(); });
    }
}

} // namespace ORVANE::GameUI::Global::Components
