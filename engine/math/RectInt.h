/*
 * Stores an integer corner and size, and sorts the edges whenever they are read. Contains and
 * Overlaps go through those sorted edges, so a negative width or height works without a separate
 * flag.
 */
#pragma once

#include "engine/math/Mathf.h"
#include "engine/math/Vector2Int.h"

namespace Engine {

// An axis-aligned integer rectangle (pixel areas); minimum edges inclusive, maximum edges exclusive.
struct RectInt {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    constexpr RectInt() = default;
    constexpr RectInt(int x, int y, int width, int height) : x(x), y(y), width(width), height(height) {}
    constexpr RectInt(const Vector2Int& position, const Vector2Int& size)
        : x(position.x), y(position.y), width(size.x), height(size.y) {}

    // x 5 with width -3 gives xMin 2 and xMax 5. The sum x + width must fit in an int.
    constexpr int xMin() const { return Mathf::Min(x, x + width); }
    constexpr int yMin() const { return Mathf::Min(y, y + height); }
    constexpr int xMax() const { return Mathf::Max(x, x + width); }
    constexpr int yMax() const { return Mathf::Max(y, y + height); }
    constexpr Vector2Int position() const { return {x, y}; }
    constexpr Vector2Int size() const { return {width, height}; }
    // Converting before dividing keeps the half: x 0 with width 3 gives 1.5.
    constexpr Vector2 center() const {
        return {static_cast<float>(x) + static_cast<float>(width) / 2.0f,
                static_cast<float>(y) + static_cast<float>(height) / 2.0f};
    }

    constexpr bool Contains(const Vector2Int& p) const {
        return p.x >= xMin() && p.y >= yMin() && p.x < xMax() && p.y < yMax();
    }
    constexpr bool Overlaps(const RectInt& other) const {
        return other.xMin() < xMax() && other.xMax() > xMin() && other.yMin() < yMax() && other.yMax() > yMin();
    }

    // Compares the stored fields, so x 5 with width -3 differs from x 2 with width 3 although both
    // cover the same columns.
    friend constexpr bool operator==(const RectInt& a, const RectInt& b) = default;
};

} // namespace Engine
