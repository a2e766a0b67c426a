#pragma once

#include "engine/core/Behaviour.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

namespace Engine {
class RectTransform;
}

namespace Engine::UI {

// Clips the graphics below it to its rectangle: they are drawn and hit only inside it.
class RectMask2D : public Behaviour {
public:
    RectTransform* rectTransform() const;
    // The rectangle in screen pixels (the bounds of its world corners).
    Rect screenRect() const;
    bool IsRaycastLocationValid(const Vector2& screenPoint) const;
};

} // namespace Engine::UI
