/*
 * Stores a box as centre and half-size and derives its corners on demand, so the corner-based
 * tests and the growing methods go through min() and max(), and growing writes back through
 * SetMinMax.
 */
#pragma once

#include "engine/math/Vector3.h"

namespace Engine {

// An axis-aligned box given by its centre and half-size (extents).
struct Bounds {
    Vector3 center;
    Vector3 extents;

    constexpr Bounds() = default;
    // Note: the second argument is the full size, as in the usual engine.
    constexpr Bounds(const Vector3& center, const Vector3& size) : center(center), extents(size * 0.5f) {}

    constexpr Vector3 size() const { return extents * 2.0f; }
    constexpr Vector3 min() const { return center - extents; }
    constexpr Vector3 max() const { return center + extents; }
    // Keeps the centre, so the box grows or shrinks evenly on both sides.
    constexpr void SetSize(const Vector3& size) { extents = size * 0.5f; }
    constexpr void SetMinMax(const Vector3& min, const Vector3& max) {
        // The extents come first because the centre is derived from them: 1 to 5 gives extents 2
        // and centre 3.
        extents = (max - min) * 0.5f;
        center = min + extents;
    }

    // Inclusive of the faces.
    constexpr bool Contains(const Vector3& p) const {
        Vector3 lo = min(), hi = max();
        return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
    }
    // Boxes overlap when their ranges overlap on all three axes; touching faces count.
    constexpr bool Intersects(const Bounds& other) const {
        Vector3 lo = min(), hi = max(), olo = other.min(), ohi = other.max();
        return lo.x <= ohi.x && hi.x >= olo.x && lo.y <= ohi.y && hi.y >= olo.y && lo.z <= ohi.z && hi.z >= olo.z;
    }
    constexpr void Encapsulate(const Vector3& point) {
        // Both corners are computed before SetMinMax changes the box. A range of 0 to 2 with a
        // point at 5 becomes 0 to 5.
        SetMinMax(Vector3::Min(min(), point), Vector3::Max(max(), point));
    }
    constexpr void Encapsulate(const Bounds& other) {
        // Two opposite corners are enough, because the box is axis-aligned.
        Encapsulate(other.center - other.extents);
        Encapsulate(other.center + other.extents);
    }

    friend constexpr bool operator==(const Bounds& a, const Bounds& b) {
        return a.center == b.center && a.extents == b.extents;
    }
};

} // namespace Engine
