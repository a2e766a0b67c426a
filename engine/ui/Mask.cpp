/*
 * Answers a mask's questions on demand from the graphic and rectangle found on its own object,
 * keeping no copy of either.
 */
#include "engine/ui/Mask.h"

#include "engine/scene/RectTransform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransformUtility.h"

namespace Engine::UI {

Graphic* Mask::graphic() const {
    return GetComponent<Graphic>();
}

RectTransform* Mask::rectTransform() const {
    return dynamic_cast<RectTransform*>(transform());
}

bool Mask::MaskEnabled() const {
    Graphic* g = graphic();
    return isActiveAndEnabled() && g != nullptr && g->enabled();
}

Rect Mask::screenRect() const {
    return RectTransformUtility::ScreenRect(rectTransform());
}

bool Mask::IsRaycastLocationValid(const Vector2& screenPoint) const {
    // A mask that is not working blocks nothing, so every point passes.
    return !MaskEnabled() || screenRect().Contains(screenPoint);
}

} // namespace Engine::UI
