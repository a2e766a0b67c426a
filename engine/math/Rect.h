/*
 * Stores a rectangle as a corner and a size and derives the maximum edges from them on request.
 * Negative sizes are kept as given, so xMin can be greater than xMax. The plain Contains and
 * Overlaps compare the edges as they stand, while the overloads with allowInverse handle flipped
 * rectangles, Overlaps by reordering copies through OrderMinMax.
 */
#pragma once

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace Engine {

// An axis-aligned 2D rectangle given by its minimum corner and size. Setting xMin/xMax/yMin/yMax keeps the opposite
// edge in place.
struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    constexpr Rect() = default;
    constexpr Rect(float x, float y, float width, float height) : x(x), y(y), width(width), height(height) {}
    constexpr Rect(const Vector2& position, const Vector2& size)
        : x(position.x), y(position.y), width(size.x), height(size.y) {}

    static constexpr Rect zero() { return {}; }
    static constexpr Rect MinMaxRect(float xmin, float ymin, float xmax, float ymax) {
        return {xmin, ymin, xmax - xmin, ymax - ymin};
    }

    constexpr float xMin() const { return x; }
    constexpr float yMin() const { return y; }
    constexpr float xMax() const { return x + width; }
    constexpr float yMax() const { return y + height; }
    constexpr Vector2 position() const { return {x, y}; }
    constexpr Vector2 size() const { return {width, height}; }
    constexpr Vector2 center() const { return {x + width / 2.0f, y + height / 2.0f}; }
    constexpr Vector2 min() const { return {xMin(), yMin()}; }
    constexpr Vector2 max() const { return {xMax(), yMax()}; }

    // The old maximum must be read before x changes, since it is derived from x. With x 2 and
    // width 5, SetXMin(4) keeps the right edge at 7 and leaves width 3.
    constexpr void SetXMin(float value) {
        float oldXMax = xMax();
        x = value;
        width = oldXMax - x;
    }
    constexpr void SetYMin(float value) {
        float oldYMax = yMax();
        y = value;
        height = oldYMax - y;
    }
    // A value below x leaves a negative width; nothing is swapped.
    constexpr void SetXMax(float value) { width = value - x; }
    constexpr void SetYMax(float value) { height = value - y; }
    constexpr void SetPosition(const Vector2& value) {
        x = value.x;
        y = value.y;
    }
    constexpr void SetSize(const Vector2& value) {
        width = value.x;
        height = value.y;
    }
    // Keeps the size and moves the corner.
    constexpr void SetCenter(const Vector2& value) {
        x = value.x - width / 2.0f;
        y = value.y - height / 2.0f;
    }

    // Minimum edges inclusive, maximum edges exclusive.
    constexpr bool Contains(const Vector2& point) const {
        // With a zero or negative width or height no point can pass both tests on that axis, so
        // the result is false.
        return point.x >= xMin() && point.x < xMax() && point.y >= yMin() && point.y < yMax();
    }
    // z is ignored.
    constexpr bool Contains(const Vector3& point) const { return Contains(Vector2(point.x, point.y)); }
    // With allowInverse, a rectangle of negative width or height is treated as its flipped equivalent.
    constexpr bool Contains(const Vector3& point, bool allowInverse) const {
        if (!allowInverse) {
            return Contains(point);
        }
        // On a flipped axis the edge at x stays inclusive and the far edge exclusive: x 5 with
        // width -3 accepts 2 < point.x <= 5.
        bool xAxis = (width < 0.0f && point.x <= xMin() && point.x > xMax()) ||
                     (width >= 0.0f && point.x >= xMin() && point.x < xMax());
        bool yAxis = (height < 0.0f && point.y <= yMin() && point.y > yMax()) ||
                     (height >= 0.0f && point.y >= yMin() && point.y < yMax());
        return xAxis && yAxis;
    }
    // The comparisons are strict, so rectangles that merely share an edge don't overlap.
    constexpr bool Overlaps(const Rect& other) const {
        return other.xMax() > xMin() && other.xMin() < xMax() && other.yMax() > yMin() && other.yMin() < yMax();
    }
    constexpr bool Overlaps(const Rect& other, bool allowInverse) const {
        if (!allowInverse) {
            return Overlaps(other);
        }
        return OrderMinMax(*this).Overlaps(OrderMinMax(other));
    }

    // Compares the four floats exactly, unlike the approximate == of Vector2.
    friend constexpr bool operator==(const Rect& a, const Rect& b) = default;

private:
    // Works on a copy, so the caller's rectangle is unchanged. For x 5 and width -3, SetXMin(2)
    // gives x 2 and width 0, then SetXMax(5) gives width 3. The old minimum is saved first because
    // SetXMin overwrites it.
    static constexpr Rect OrderMinMax(Rect r) {
        if (r.xMin() > r.xMax()) {
            float temp = r.xMin();
            r.SetXMin(r.xMax());
            r.SetXMax(temp);
        }
        if (r.yMin() > r.yMax()) {
            float temp = r.yMin();
            r.SetYMin(r.yMax());
            r.SetYMax(temp);
        }
        return r;
    }
};

} // namespace Engine
