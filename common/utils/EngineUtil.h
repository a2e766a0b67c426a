#pragma once

#include <memory>

#include "common/utils/MathUtil.h"
#include "engine/core/Object.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/LayerMask.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Ray.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector2Int.h"
#include "engine/math/Vector4.h"

namespace Tolvex::Common::Utils {

// Helpers over engine objects.
class EngineUtil {
public:
    EngineUtil() = delete;

    // Tests of the reference alone: an object that was set counts as assigned even after the engine destroyed it.
    // They call no engine service and may run on any thread.
    static bool IsUnassigned(const ::Engine::Object* object) { return object == nullptr; }
    template <class T> static bool IsUnassigned(const ::Engine::Ref<T>& object) { return !object.IsAssigned(); }
    template <class T> static bool IsUnassigned(const std::shared_ptr<T>& object) { return object == nullptr; }

    static bool IsAssigned(const ::Engine::Object* object) { return !IsUnassigned(object); }
    template <class T> static bool IsAssigned(const ::Engine::Ref<T>& object) { return !IsUnassigned(object); }
    template <class T> static bool IsAssigned(const std::shared_ptr<T>& object) { return !IsUnassigned(object); }

    // Geometry: plain single-float arithmetic without clamping or checks (a zero divisor gives infinity or NaN).

    // The point at normalised coordinates p of rectangle r.
    static ::Engine::Vector2 NormalizedToPointUnclamped(const ::Engine::Rect& r, const ::Engine::Vector2& p);
    // The normalised coordinates of point p in rectangle r.
    static ::Engine::Vector2 PointToNormalizedUnclamped(const ::Engine::Rect& r, const ::Engine::Vector2& p);
    // (xMin, yMin, xMax, yMax).
    static ::Engine::Vector4 ToVector(const ::Engine::Rect& r);
    static ::Engine::Rect ScaleBy(const ::Engine::Rect& r, const ::Engine::Vector2& scale);
    static ::Engine::Rect NormalizeTo(const ::Engine::Rect& r, const ::Engine::Vector2& size);
    // (dot product, 2-D cross product).
    static ::Engine::Vector2 DotCross(const ::Engine::Vector2& a, const ::Engine::Vector2& b);
    // The product of a and b read as complex numbers.
    static ::Engine::Vector2 ComplexMultiply(const ::Engine::Vector2& a, const ::Engine::Vector2& b);
    // 1 / length; +infinity for the zero vector.
    static float InvLength(const ::Engine::Vector2& v);
    // atan2(v.y, v.x) in radians.
    static float Angle(const ::Engine::Vector2& v);
    // Per-axis interpolation; the factor comes first.
    static ::Engine::Vector2 LerpUnclamped(const ::Engine::Vector2& t, const ::Engine::Vector2& a,
                                           const ::Engine::Vector2& b);
    static ::Engine::Vector2 InverseLerpUnclamped(const ::Engine::Vector2& v, const ::Engine::Vector2& a,
                                                  const ::Engine::Vector2& b);
    // Each axis rounded with MathUtil::RoundToInt under the mode.
    static ::Engine::Vector2Int RoundToInt(const ::Engine::Vector2& v,
                                           MathUtil::RoundingMode mode = MathUtil::RoundingMode::Round);
    // The ray with its origin moved by m as a point and its direction by m as a vector.
    static ::Engine::Ray MultiplyRay(const ::Engine::Matrix4x4& m, const ::Engine::Ray& ray);
    // Transforms the ray by m and crosses its line with the plane z = 0: (x, y of the crossing, the transformed
    // direction's z, k with crossing = origin - k * direction). A direction parallel to the plane gives
    // (+inf, +inf, 0, 0).
    static ::Engine::Vector4 CastRayAlongZAxis(const ::Engine::Matrix4x4& m, const ::Engine::Ray& ray);
    // Whether the layer (0 to 31) is in the mask; false for any other layer.
    static bool Contains(::Engine::LayerMask mask, int layer);
    // The time of the curve's first / last key; 0 without keys.
    static float GetBeginTime(const ::Engine::AnimationCurve& curve);
    static float GetEndTime(const ::Engine::AnimationCurve& curve);
};

} // namespace Tolvex::Common::Utils
