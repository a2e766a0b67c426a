#pragma once

#include "engine/math/Vector3.h"

namespace Engine {

// A half-line from origin along a direction; the direction is always stored normalised.
class Ray {
public:
    Ray() = default;
    Ray(const Vector3& origin, const Vector3& direction) : _origin(origin), _direction(direction.normalized()) {}

    const Vector3& origin() const { return _origin; }
    const Vector3& direction() const { return _direction; }
    void SetOrigin(const Vector3& origin) { _origin = origin; }
    void SetDirection(const Vector3& direction) { _direction = direction.normalized(); }

    Vector3 GetPoint(float distance) const { return _origin + _direction * distance; }

private:
    Vector3 _origin;
    Vector3 _direction;
};

} // namespace Engine
