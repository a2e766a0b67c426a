#pragma once

#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

namespace Engine {
class RectTransform;
}

namespace Engine::UI {

// Screen points and UI rectangles. Screen points are pixels from the bottom left; UI canvases are overlays, whose
// world space is the screen.
class RectTransformUtility {
public:
    // The point of the rectangle's plane under a screen point, in the rectangle's local space. False when the plane
    // is edge-on to the screen.
    static bool ScreenPointToLocalPointInRectangle(const RectTransform* rect, const Vector2& screenPoint,
                                                   Vector2& localPoint);
    static bool RectangleContainsScreenPoint(const RectTransform* rect, const Vector2& screenPoint);
    // The screen pixel of a world point.
    static Vector2 WorldToScreenPoint(const Vector3& worldPoint) { return {worldPoint.x, worldPoint.y}; }
    // The bounds of the rectangle's corners on the screen.
    static Rect ScreenRect(const RectTransform* rect);
    // The rectangle's centre on the screen.
    static Vector2 ScreenCenter(const RectTransform* rect);
};

} // namespace Engine::UI
