/*
 * Converts between screen pixels and a rectangle's local space, taking world x and y as screen x
 * and y. A null rectangle gives false, a default rectangle or a zero point.
 */
#include "engine/ui/RectTransformUtility.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/RectTransform.h"

namespace Engine::UI {

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform* rect, const Vector2& screenPoint,
                                                              Vector2& localPoint) {
    localPoint = Vector2::zero();
    if (rect == nullptr) {
        return false;
    }
    // A ray from the screen point into the screen (+z) meets the rectangle's plane.
    Vector3 normal = rect->rotation() * Vector3::forward();
    Vector3 origin = rect->position();
    Vector3 rayOrigin(screenPoint.x, screenPoint.y, 0.0f);
    Vector3 direction = Vector3::forward();
    float denominator = Vector3::Dot(normal, direction);
    // A plane edge-on to the ray has a normal at right angles to it, and dividing by that
    // near-zero dot product would throw the hit point far away.
    if (std::fabs(denominator) < 1e-6f) {
        return false;
    }
    // Distance along the ray: for an unrotated rectangle at z = 5 the normal is (0, 0, 1), so t =
    // 5 / 1 and the hit keeps the screen point's x and y.
    float t = Vector3::Dot(origin - rayOrigin, normal) / denominator;
    Vector3 hit = rayOrigin + direction * t;
    Vector3 local = rect->InverseTransformPoint(hit);
    localPoint = {local.x, local.y};
    return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform* rect, const Vector2& screenPoint) {
    Vector2 local;
    // The conversion has to come first: local holds a usable point only when it succeeds.
    return ScreenPointToLocalPointInRectangle(rect, screenPoint, local) && rect->rect().Contains(local);
}

Rect RectTransformUtility::ScreenRect(const RectTransform* rect) {
    if (rect == nullptr) {
        return Rect();
    }
    auto corners = rect->GetWorldCorners();
    float xMin = corners[0].x, xMax = corners[0].x, yMin = corners[0].y, yMax = corners[0].y;
    // Rotation can put any corner at an extreme, so all are compared; the resulting upright box
    // can be larger than the rectangle itself.
    for (const Vector3& corner : corners) {
        xMin = std::min(xMin, corner.x);
        xMax = std::max(xMax, corner.x);
        yMin = std::min(yMin, corner.y);
        yMax = std::max(yMax, corner.y);
    }
    return Rect::MinMaxRect(xMin, yMin, xMax, yMax);
}

Vector2 RectTransformUtility::ScreenCenter(const RectTransform* rect) {
    if (rect == nullptr) {
        return Vector2::zero();
    }
    Rect local = rect->rect();
    Vector3 world = rect->TransformPoint(Vector3(local.center().x, local.center().y, 0.0f));
    return {world.x, world.y};
}

} // namespace Engine::UI
