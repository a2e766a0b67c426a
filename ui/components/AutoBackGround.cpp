/*
 * Sets a background's scale from the screen ratio, and does nothing while no ratio can be
 * measured.
 */
#include "ui/components/AutoBackGround.h"

#include <algorithm>

#include "engine/scene/Transform.h"
#include "ui/components/LayoutRatio.h"

namespace ORVANE::GameUI::Global::Components {

void AutoBackGround::Match() {
    const auto r = LayoutRatio::ScreenRatio();
    if (!r) {
        return;
    }
    // With a factor of 1.2, a ratio of 1.25 gives 1.5, while 0.75 stays at 1.2.
    const float k = std::max(factor * *r, factor);
    const Engine::Vector3 scale(k, k, 1.0f);
    if (!Same(transform()->localScale(), scale)) {
        transform()->SetLocalScale(scale);
    }
}

} // namespace ORVANE::GameUI::Global::Components
