/*
 * Scales a target by the screen ratio after limiting and perhaps inverting it, always starting
 * from the original scale.
 */
#include "ui/components/AutoChangeScale.h"

#include <algorithm>

#include "engine/scene/Transform.h"
#include "ui/components/LayoutRatio.h"

namespace ORVANE::GameUI::Global::Components {

void AutoChangeScale::Match() {
    if (!target.IsAssigned()) {
        target = transform();
    }
    const auto r = LayoutRatio::ScreenRatio();
    if (!r || !target) {
        return;
    }
    float k = *r;
    if (!withWideScreen) {
        k = std::min(k, 1.0f);
    }
    if (!withPadScreen) {
        k = std::max(k, 1.0f);
    }
    // With inverse, a k of 0.8 becomes 1.25. A k of 1.25 would become 0.8, so inverse2 leaves it
    // at 1.25.
    if (inverse && !(inverse2 && 1.0f / k < 1.0f)) {
        k = 1.0f / k;
    }
    const Engine::Vector3 scale(k * originalScale.x, k * originalScale.y,
                                disableZ ? originalScale.z : k * originalScale.z);
    if (!Same(target->localScale(), scale)) {
        target->SetLocalScale(scale);
    }
}

} // namespace ORVANE::GameUI::Global::Components
