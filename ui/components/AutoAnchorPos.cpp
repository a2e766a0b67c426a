/*
 * Places a rectangle by the screen's aspect ratio: waking stores its transform, and each match
 * works the position out afresh from the origin, so repeated matches do not add up.
 */
#include "ui/components/AutoAnchorPos.h"

#include "engine/scene/RectTransform.h"
#include "ui/components/LayoutRatio.h"

namespace ORVANE::GameUI::Global::Components {

void AutoAnchorPos::Awake() {
    _transform = dynamic_cast<Engine::RectTransform*>(transform());
}

void AutoAnchorPos::Match() {
    const auto ratio = LayoutRatio::Measure(usingCustomRatio, customScreenRatio, usingSafeArea);
    if (!ratio || !_transform) {
        return;
    }
    const float r = ratio->r;
    Engine::Vector2 p = originPos;
    if (usingCustomOrigin && !LayoutRatio::IsAboutOne(r)) {
        p = r < 1.0f ? customLessOrigin : customOverOrigin;
    }
    if (r != 1.0f) {
        const Engine::Vector2& delta = r > 1.0f ? deltaOverRatio : deltaLessRatio;
        if (enableX) {
            // With a reference width of 1920, r = 1.25 and delta.x = 0.1, x moves by 1920 * 0.025
            // = 48. Below 1 the factor is negative, so a positive delta moves it the other way.
            p.x = originPos.x + ratio->referenceWidth * ((r - 1.0f) * delta.x);
        }
        if (enableY) {
            p.y = originPos.y + (r - 1.0f) * delta.y * LayoutRatio::kReferenceHeight;
        }
    }
    if (!Same(_transform->anchoredPosition(), p)) {
        _transform->SetAnchoredPosition(p);
    }
}

} // namespace ORVANE::GameUI::Global::Components
