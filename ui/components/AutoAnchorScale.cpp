/*
 * Fits a rectangle's size or local scale to the screen's aspect ratio. Waking stores the
 * transform; each match measures the ratio and changes a copy of the origin, so repeated matches
 * do not add up.
 */
#include "ui/components/AutoAnchorScale.h"

#include "engine/scene/RectTransform.h"
#include "ui/components/LayoutRatio.h"

namespace ORVANE::GameUI::Global::Components {

void AutoAnchorScale::Awake() {
    _transform = dynamic_cast<Engine::RectTransform*>(transform());
}

void AutoAnchorScale::Match() {
    const auto ratio = LayoutRatio::Measure(usingCustomRatio, customScreenRatio, usingSafeArea);
    if (!ratio || !_transform) {
        return;
    }
    const float r = ratio->r;
    // A ratio of exactly 1 picks the narrower delta, but both cases below then skip it and apply
    // the origin alone.
    const Engine::Vector2& delta = r > 1.0f ? deltaOverRatio : deltaLessRatio;
    Engine::Vector2 s = originScale;
    switch (usingType) {
    case Type::LocalScale: {
        if (r != 1.0f) {
            if (enableX) {
                s.x += (r - 1.0f) * delta.x;
            }
            if (enableY) {
                s.y += (r - 1.0f) * delta.y;
            }
        }
        const Engine::Vector3 scale(s.x, s.y, 1.0f);
        if (!Same(_transform->localScale(), scale)) {
            _transform->SetLocalScale(scale);
        }
        break;
    }
    case Type::SizeDelta:
        if (r != 1.0f) {
            if (enableX) {
                // The delta is a fraction of the reference size here, not a plain scale amount as
                // above: r = 0.75 with a delta of 0.4 takes off a tenth of it.
                s.x += ratio->referenceWidth * ((r - 1.0f) * delta.x);
            }
            if (enableY) {
                s.y += (r - 1.0f) * delta.y * LayoutRatio::kReferenceHeight;
            }
        }
        if (!Same(_transform->sizeDelta(), s)) {
            _transform->SetSizeDelta(s);
        }
        break;
    }
}

} // namespace ORVANE::GameUI::Global::Components
