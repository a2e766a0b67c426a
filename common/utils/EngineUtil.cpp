/*
 * Stateless helpers over engine objects: child handling, RectTransform layout, rectangle and
 * vector arithmetic, rays, layer masks and curve times. The short anchor and offset overloads
 * funnel into the ones taking minimum and maximum, and the position helpers build on
 * NormalizedToPointUnclamped. Pointers are dereferenced without a test, so callers must pass live
 * objects.
 */
#include "common/utils/EngineUtil.h"

#include <execinfo.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

#include "engine/core/Debug.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"

namespace Tolvex::Common::Utils {

using ::Engine::AnimationCurve;
using ::Engine::GameObject;
using ::Engine::LayerMask;
using ::Engine::Matrix4x4;
using ::Engine::Ray;
using ::Engine::Rect;
using ::Engine::RectTransform;
using ::Engine::Transform;
using ::Engine::Vector2;
using ::Engine::Vector3;
using ::Engine::Vector4;

namespace {

// Lists up to 64 frames, innermost first and one per line, with this function among them.
std::string CurrentStackTrace() {
    void* frames[64];
    const int count = backtrace(frames, 64);
    char** symbols = backtrace_symbols(frames, count);
    std::string trace;
    for (int i = 0; i < count; ++i) {
        // backtrace_symbols returns null when it cannot allocate; each frame then shows as "?", so
        // the depth is still visible.
        trace += symbols != nullptr ? symbols[i] : "?";
        trace += '\n';
    }
    // The array and its strings are one allocation, so a single free releases both; freeing null
    // does nothing.
    std::free(symbols);
    return trace;
}

// A RectTransform's anchored position with the local z.
Vector3 AnchoredPosition3D(const RectTransform* rect) {
    const Vector2 anchored = rect->anchoredPosition();
    return {anchored.x, anchored.y, rect->localPosition().z};
}

void SetAnchoredPosition3D(RectTransform* rect, const Vector3& position) {
    rect->SetAnchoredPosition({position.x, position.y});
    // Read after the anchored position is set, because that moves the local x and y. A copy taken
    // earlier would write the old x and y back along with the new z.
    Vector3 local = rect->localPosition();
    local.z = position.z;
    rect->SetLocalPosition(local);
}

} // namespace

void EngineUtil::LogSceneNotLoaded(std::string_view operation) {
    ::Engine::Debug::LogError(
        std::string(operation) +
        " is called when the scene is not loaded; is editor-side logic calling it?\nStacktrace:\n" +
        CurrentStackTrace());
}

GameObject* EngineUtil::GetGlobalSceneObject(const std::string& name) {
    ::Engine::Debug::LogWarning(
        "EngineUtil.GetGlobalSceneObject is not optimized. Please check the code if this is used "
        "anywhere.");
    if (GameObject* found = GameObject::Find(name)) {
        return found;
    }
    return GameObject::Create(name);
}

// A count of -1 means all children from start on, and other negative counts remove nothing. With 5
// children, start 2 and count -1, count becomes 5, the end is cut from 7 to 5, and indexes 4, 3
// and 2 go.
void EngineUtil::DestroyChildren(Transform* node, int start, int count) {
    const int children = node->childCount();
    if (children == 0) {
        return;
    }
    if (count == -1 || count > children) {
        count = children;
    }
    // Only the children that exist: [start, start + count) cut to [0, children).
    const long long first = std::max<long long>(start, 0);
    // Added in 64 bits, since start + count could overflow an int.
    const long long last = std::min<long long>(static_cast<long long>(start) + count, children) - 1;
    // Runs from the back because detaching a child moves the later ones down by one index.
    for (long long index = last; index >= first; --index) {
        Transform* child = node->GetChild(static_cast<int>(index));
        // Takes the child out of the node at once, so childCount is right on return without
        // waiting for the destruction.
        child->SetParent(nullptr);
        ::Engine::Destroy(child->gameObject());
    }
}

void EngineUtil::DeactiveAllChildren(Transform* node) {
    for (int index = node->childCount() - 1; index >= 0; --index) {
        node->GetChild(index)->gameObject()->SetActive(false);
    }
}

void EngineUtil::SetLocalPositionXY(Transform* node, float x, float y) {
    node->SetLocalPosition({x, y, node->localPosition().z});
}

void EngineUtil::SetLocalPositionXY(Transform* node, const Vector2& xy) {
    SetLocalPositionXY(node, xy.x, xy.y);
}

void EngineUtil::ResetLocally(RectTransform* rect, float minAnchorX, float maxAnchorX, float minAnchorY,
                              float maxAnchorY) {
    rect->SetLocalScale({1, 1, 1});
    rect->SetLocalRotation(::Engine::Quaternion::identity());
    rect->SetAnchorMin({minAnchorX, minAnchorY});
    rect->SetAnchorMax({maxAnchorX, maxAnchorY});
    SetAnchoredPosition3D(rect, {0, 0, 0});
    // With both offsets zero the corners lie on the anchors, so anchors from 0 to 1 make the
    // rectangle fill its parent. The anchors must be in place first, as offsets are measured from
    // them.
    rect->SetOffsetMax({0, 0});
    rect->SetOffsetMin({0, 0});
}

// Size, anchored position and offsets describe the same rectangle relative to anchors and pivot,
// so the offsets are written last, once those are settled. Under a parent of another size,
// stretched anchors still give another final size.
void EngineUtil::CopyTo(const RectTransform* source, RectTransform* target) {
    target->SetSizeDelta(source->sizeDelta());
    target->SetLocalPosition(source->localPosition());
    target->SetAnchorMax(source->anchorMax());
    target->SetAnchorMin(source->anchorMin());
    target->SetPivot(source->pivot());
    SetAnchoredPosition3D(target, AnchoredPosition3D(source));
    target->SetOffsetMax(source->offsetMax());
    target->SetOffsetMin(source->offsetMin());
}

void EngineUtil::SetAnchor(RectTransform* rect, float x, float y) {
    SetAnchor(rect, x, x, y, y);
}

void EngineUtil::SetAnchor(RectTransform* rect, float minX, float maxX, float minY, float maxY) {
    rect->SetAnchorMin({minX, minY});
    rect->SetAnchorMax({maxX, maxY});
}

void EngineUtil::SetAnchorX(RectTransform* rect, float value) {
    SetAnchorX(rect, value, value);
}

// Changes one axis only: the y of each anchor is read back and written unchanged.
void EngineUtil::SetAnchorX(RectTransform* rect, float min, float max) {
    rect->SetAnchorMin({min, rect->anchorMin().y});
    rect->SetAnchorMax({max, rect->anchorMax().y});
}

void EngineUtil::SetAnchorY(RectTransform* rect, float value) {
    SetAnchorY(rect, value, value);
}

void EngineUtil::SetAnchorY(RectTransform* rect, float min, float max) {
    rect->SetAnchorMin({rect->anchorMin().x, min});
    rect->SetAnchorMax({rect->anchorMax().x, max});
}

// Equal offsets at both corners shift the rectangle away from its anchors without changing its
// size.
void EngineUtil::SetOffset(RectTransform* rect, float x, float y) {
    SetOffset(rect, x, x, y, y);
}

void EngineUtil::SetOffset(RectTransform* rect, float minX, float maxX, float minY, float maxY) {
    rect->SetOffsetMin({minX, minY});
    rect->SetOffsetMax({maxX, maxY});
}

void EngineUtil::SetOffsetX(RectTransform* rect, float value) {
    SetOffsetX(rect, value, value);
}

void EngineUtil::SetOffsetX(RectTransform* rect, float min, float max) {
    rect->SetOffsetMin({min, rect->offsetMin().y});
    rect->SetOffsetMax({max, rect->offsetMax().y});
}

void EngineUtil::SetOffsetY(RectTransform* rect, float value) {
    SetOffsetY(rect, value, value);
}

void EngineUtil::SetOffsetY(RectTransform* rect, float min, float max) {
    rect->SetOffsetMin({rect->offsetMin().x, min});
    rect->SetOffsetMax({rect->offsetMax().x, max});
}

Vector3 EngineUtil::GetAnchoredLocalPosition(const RectTransform* rect, const Vector2& ratio) {
    const Vector2 point = NormalizedToPointUnclamped(rect->rect(), ratio);
    return {point.x, point.y, 0};
}

Vector3 EngineUtil::GetAnchoredWorldPosition(const RectTransform* rect, const Vector2& ratio) {
    return rect->localToWorldMatrix().MultiplyPoint(GetAnchoredLocalPosition(rect, ratio));
}

Vector2 EngineUtil::NormalizedToPointUnclamped(const Rect& r, const Vector2& p) {
    return {r.xMin() + p.x * (r.xMax() - r.xMin()), r.yMin() + p.y * (r.yMax() - r.yMin())};
}

// Inverse of NormalizedToPointUnclamped. The rectangle needs a non-zero width and height, as both
// are divisors.
Vector2 EngineUtil::PointToNormalizedUnclamped(const Rect& r, const Vector2& p) {
    return {(p.x - r.xMin()) / (r.xMax() - r.xMin()), (p.y - r.yMin()) / (r.yMax() - r.yMin())};
}

Vector4 EngineUtil::ToVector(const Rect& r) {
    return {r.xMin(), r.yMin(), r.xMax(), r.yMax()};
}

// Scales the position as well as the size, so the rectangle grows about the origin and not about
// its own centre.
Rect EngineUtil::ScaleBy(const Rect& r, const Vector2& scale) {
    return {r.x * scale.x, r.y * scale.y, r.width * scale.x, r.height * scale.y};
}

Rect EngineUtil::NormalizeTo(const Rect& r, const Vector2& size) {
    return {r.x / size.x, r.y / size.y, r.width / size.x, r.height / size.y};
}

// x is the dot product and y the cross product, so Angle of the result is the signed angle from a
// to b: (1, 0) and (0, 1) give (0, 1), a quarter turn.
Vector2 EngineUtil::DotCross(const Vector2& a, const Vector2& b) {
    return {a.x * b.x + a.y * b.y, a.x * b.y - a.y * b.x};
}

// Treats vectors as x + yi: lengths multiply and angles add, so (0, 1) times itself is (-1, 0).
Vector2 EngineUtil::ComplexMultiply(const Vector2& a, const Vector2& b) {
    return {a.x * b.x - a.y * b.y, a.x * b.y + a.y * b.x};
}

// A zero vector gives infinity.
float EngineUtil::InvLength(const Vector2& v) {
    return std::sqrt(1.0f / (v.x * v.x + v.y * v.y));
}

float EngineUtil::Angle(const Vector2& v) {
    return std::atan2(v.y, v.x);
}

Vector2 EngineUtil::LerpUnclamped(const Vector2& t, const Vector2& a, const Vector2& b) {
    return {a.x + t.x * (b.x - a.x), a.y + t.y * (b.y - a.y)};
}

// Solves LerpUnclamped for t on each axis; a and b must differ on both, since their difference is
// the divisor.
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
        // A ray parallel to the z = 0 plane has no single crossing point; infinite x and y with a
        // zero third component mark that case.
        constexpr float inf = std::numeric_limits<float>::infinity();
        return {inf, inf, 0.0f, 0.0f};
    }
    const Vector3 o = m.MultiplyPoint(ray.origin());
    // Crossing with z = 0, where k is negative for a hit ahead of the origin. With an identity
    // matrix, origin (0, 0, -10) and direction (0, 0.6, 0.8), k = -12.5 and the point is (0, 7.5).
    const float k = o.z / d.z;
    return {o.x - d.x * k, o.y - d.y * k, d.z, k};
}

bool EngineUtil::Contains(LayerMask mask, int layer) {
    // The range test comes first because shifting by a negative amount or by 32 and more is
    // undefined. The unsigned cast keeps layer 31, the sign bit, well behaved.
    return layer >= 0 && layer <= 31 && ((static_cast<unsigned>(mask.value) >> layer) & 1u) != 0;
}

// Takes the first key as the earliest, which relies on keys in time order; an empty curve gives 0.
float EngineUtil::GetBeginTime(const AnimationCurve& curve) {
    return curve.keys().empty() ? 0.0f : curve.keys().front().time;
}

float EngineUtil::GetEndTime(const AnimationCurve& curve) {
    return curve.keys().empty() ? 0.0f : curve.keys().back().time;
}

} // namespace Tolvex::Common::Utils
