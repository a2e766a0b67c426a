/*
 * Switches a canvas scaler between two match values by the screen ratio; a ratio of exactly 1
 * takes min.
 */
#include "ui/components/AutoMatchSize.h"

#include "engine/ui/CanvasScaler.h"
#include "ui/components/LayoutRatio.h"

namespace ORVANE::GameUI::Global::Components {

void AutoMatchSize::Awake() {
    _scaler = GetComponent<Engine::UI::CanvasScaler>();
}

void AutoMatchSize::Match() {
    const auto r = LayoutRatio::ScreenRatio();
    if (!r || !_scaler) {
        return;
    }
    _scaler->SetMatchWidthOrHeight(*r > 1.0f ? max : min);
}

} // namespace ORVANE::GameUI::Global::Components
