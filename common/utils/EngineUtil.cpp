#include "common/utils/EngineUtil.h"

#include <cmath>
#include <limits>

#include "engine/math/Mathf.h"

namespace Tolvex::Common::Utils {

using ::Engine::AnimationCurve;
using ::Engine::LayerMask;
using ::Engine::Matrix4x4;
using ::Engine::Ray;
using ::Engine::Rect;
using ::Engine::Vector2;
using ::Engine::Vector3;
using ::Engine::Vector4;

Vector2 EngineUtil::NormalizedToPointUnclamped(const Rect& r, const Vector2& p) {
    return {r.xMin() + p.x * (r.xMax() - r.xMin()), r.yMin() + p.y * (r.yMax() - r.yMin())};
}

Vector2 EngineUtil::PointToNormalizedUnclamped(const Rect& r, const Vector2& p) {
    return {(p.x - r.xMin()) / (r.xMax() - r.xMin()), (p.y - r.yMin()) / (r.yMax() - r.yMin())};
}

Vector4 EngineUtil::ToVector(const Rect& r) {
    return {r.xMin(), r.yMin(), r.xMax(), r.yMax()};
}

Rect EngineUtil::ScaleBy(const Rect& r, const Vector2& scale) {
    return {r.x * scale.x, r.y * scale.y, r.width * scale.x, r.height * scale.y};
}

Rect EngineUtil::NormalizeTo(const Rect& r, const Vector2& size) {
    return {r.x / size.x, r.y / size.y, r.width / size.x, r.height / size.y};
}

Vector2 EngineUtil::DotCross(const Vector2& a, const Vector2& b) {
    return {a.x * b.x + a.y * b.y, a.x * b.y - a.y * b.x};
}

Vector2 EngineUtil::ComplexMultiply(const Vector2& a, const Vector2& b) {
    return {a.x * b.x - a.y * b.y, a.x * b.y + a.y * b.x};
}

float EngineUtil::InvLength(const Vector2& v) {
    return std::sqrt(1.0f / (v.x * v.x + v.y * v.y));
}

float EngineUtil::Angle(const Vector2& v) {
    return std::atan2(v.y, v.x);
}

Vector2 EngineUtil::LerpUnclamped(const Vector2& t, const Vector2& a, const Vector2& b) {
    return {a.x + t.x * (b.x - a.x), a.y + t.y * (b.y - a.y)};
}

Vector2 EngineUtil::InverseLerpUnclamped(const Vector2& v, const Vector2& a, const Vector2& b) {
    return {(v.x - a.x) / (b.x - a.x), (v.y - a.y) / (b.y - a.y)};
}

::Engine::Vector2Int EngineUtil::RoundToInt(const Vector2& v, MathUtil::RoundingMode mode) {
    return {MathUtil::RoundToInt(v.x, mode), MathUtil::RoundToInt(v.y, mode)};
}

Ray EngineUtil::MultiplyRay(const Matrix4x4& m, const Ray& ray) {
    return Ray(m.MultiplyPoint(ray.origin()), m.MultiplyVector(ray.direction()));
}

Vector4 EngineUtil::CastRayAlongZAxis(const Matrix4x4& m, const Ray& ray) {
    const Vector3 d = m.MultiplyVector(ray.direction());
    if (::Engine::Mathf::Approximately(d.z, 0.0f)) {
        constexpr float inf = std::numeric_limits<float>::infinity();
        return {inf, inf, 0.0f, 0.0f};
    }
    const Vector3 o = m.MultiplyPoint(ray.origin());
    const float k = o.z / d.z;
    return {o.x - d.x * k, o.y - d.y * k, d.z, k};
}

bool EngineUtil::Contains(LayerMask mask, int layer) {
    return layer >= 0 && layer <= 31 && ((static_cast<unsigned>(mask.value) >> layer) & 1u) != 0;
}

float EngineUtil::GetBeginTime(const AnimationCurve& curve) {
    return curve.keys().empty() ? 0.0f : curve.keys().front().time;
}

float EngineUtil::GetEndTime(const AnimationCurve& curve) {
    return curve.keys().empty() ? 0.0f : curve.keys().back().time;
}

} // namespace Tolvex::Common::Utils
