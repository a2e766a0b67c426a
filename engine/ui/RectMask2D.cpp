/*
 * Works out the mask's screen bounds anew on each call and tests points against them; while the
 * mask is inactive or disabled, every point passes.
 */
#include "engine/ui/RectMask2D.h"

#include <algorithm>

#include "engine/scene/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace Engine::UI {

RectTransform* RectMask2D::rectTransform() const {
    return dynamic_cast<RectTransform*>(transform());
}

Rect RectMask2D::screenRect() const {
    return RectTransformUtility::ScreenRect(rectTransform());
}

bool RectMask2D::IsRaycastLocationValid(const Vector2& screenPoint) const {
    return !isActiveAndEnabled() || screenRect().Contains(screenPoint);
}

} // namespace Engine::UI
