/*
 * Builds the mesh of an image: one stretched quad, a three by three grid that keeps its border's
 * size, or the part of the picture left by a fill amount. The setters mark the graphic dirty when
 * a value changed; SetBorder does so on each call. On a rebuild OnPopulateMesh works out the
 * rectangle and the sprite's texture coordinates and passes both to one of three generators. Size,
 * scale and texture are read through overrideSprite(), so an override replaces them together.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/scene/RectTransform.h"
#include "engine/ui/Canvas.h"

namespace Engine::UI {
namespace {

constexpr float kPi = 3.14159265358979f;

// With y up, the corners go in clockwise from the bottom left, and both triangles wind that way.
// Indices count from the vertices already present, so GenerateSliced can append several quads to
// one mesh.
void AddQuad(VertexHelper& vh, Vector2 posMin, Vector2 posMax, Color32 color, Vector2 uvMin, Vector2 uvMax) {
    int start = vh.currentVertCount();
    vh.AddVert(Vector3(posMin.x, posMin.y, 0.0f), color, Vector4(uvMin.x, uvMin.y, 0.0f, 0.0f));
    vh.AddVert(Vector3(posMin.x, posMax.y, 0.0f), color, Vector4(uvMin.x, uvMax.y, 0.0f, 0.0f));
    vh.AddVert(Vector3(posMax.x, posMax.y, 0.0f), color, Vector4(uvMax.x, uvMax.y, 0.0f, 0.0f));
    vh.AddVert(Vector3(posMax.x, posMin.y, 0.0f), color, Vector4(uvMax.x, uvMin.y, 0.0f, 0.0f));
    vh.AddTriangle(start, start + 1, start + 2);
    vh.AddTriangle(start + 2, start + 3, start);
}

// Where a ray from a point inside (or on the edge of) a rectangle leaves it.
Vector2 RayExit(const Rect& rect, Vector2 from, float angle) {
    // The direction has length 1, so t is a distance, and the nearest side wins. From the centre
    // of a 200 by 100 rectangle at 45 degrees, the right side is 141.4 away and the top 70.7, so
    // the ray leaves through the top.
    float dx = std::cos(angle);
    float dy = std::sin(angle);
    float t = 1e30f;
    if (dx > 1e-6f) {
        t = std::min(t, (rect.xMax() - from.x) / dx);
    } else if (dx < -1e-6f) {
        t = std::min(t, (rect.xMin() - from.x) / dx);
    }
    if (dy > 1e-6f) {
        t = std::min(t, (rect.yMax() - from.y) / dy);
    } else if (dy < -1e-6f) {
        t = std::min(t, (rect.yMin() - from.y) / dy);
    }
    // From a point on the edge, rounding can make a distance slightly negative; the point itself
    // is then the exit.
    t = std::max(t, 0.0f);
    return {from.x + dx * t, from.y + dy * t};
}

} // namespace

void Image::SetSprite(std::shared_ptr<Sprite> sprite) {
    if (sprite != _sprite) {
        _sprite = std::move(sprite);
        SetAllDirty();
    }
}

void Image::SetOverrideSprite(std::shared_ptr<Sprite> sprite) {
    if (sprite != _overrideSprite) {
        _overrideSprite = std::move(sprite);
        SetAllDirty();
    }
}

void Image::SetType(Type type) {
    if (type != _type) {
        _type = type;
        SetVerticesDirty();
    }
}

void Image::SetPreserveAspect(bool value) {
    if (value != _preserveAspect) {
        _preserveAspect = value;
        SetVerticesDirty();
    }
}

void Image::SetFillCenter(bool value) {
    if (value != _fillCenter) {
        _fillCenter = value;
        SetVerticesDirty();
    }
}

void Image::SetFillMethod(FillMethod method) {
    if (method != _fillMethod) {
        _fillMethod = method;
        // The same origin number can mean another side or corner in another method, so the old one
        // is dropped. A caller that sets both has to set the method first.
        _fillOrigin = 0;
        SetVerticesDirty();
    }
}

void Image::SetFillAmount(float amount) {
    float clamped = std::clamp(amount, 0.0f, 1.0f);
    if (clamped != _fillAmount) {
        _fillAmount = clamped;
        SetVerticesDirty();
    }
}

void Image::SetFillClockwise(bool value) {
    if (value != _fillClockwise) {
        _fillClockwise = value;
        SetVerticesDirty();
    }
}

void Image::SetFillOrigin(int origin) {
    if (origin != _fillOrigin) {
        _fillOrigin = origin;
        SetVerticesDirty();
    }
}

void Image::SetPixelsPerUnitMultiplier(float value) {
    float clamped = std::max(0.01f, value);
    if (clamped != _pixelsPerUnitMultiplier) {
        _pixelsPerUnitMultiplier = clamped;
        SetVerticesDirty();
    }
}

void Image::SetBorder(const Vector4& border) {
    _border = border;
    SetVerticesDirty();
}

// Each of the two values is 100 when there is no sprite or no canvas to ask. A sprite with 200 on
// a canvas with 100 gives 2, so 64 sprite pixels cover 32 units.
float Image::pixelsPerUnit() const {
    float spritePixelsPerUnit = 100.0f;
    if (const auto& active = overrideSprite()) {
        spritePixelsPerUnit = active->pixelsPerUnit();
    }
    float referencePixelsPerUnit = 100.0f;
    if (Canvas* owner = canvas()) {
        referencePixelsPerUnit = owner->referencePixelsPerUnit();
    }
    return spritePixelsPerUnit / referencePixelsPerUnit;
}

void Image::SetNativeSize() {
    const auto& active = overrideSprite();
    RectTransform* rect = rectTransform();
    if (active == nullptr || rect == nullptr) {
        return;
    }
    float ppu = pixelsPerUnit();
    // The anchors are brought to one point first, so that the size delta is the whole size and not
    // an addition to the span between them.
    rect->SetAnchorMax(rect->anchorMin());
    rect->SetSizeDelta(Vector2(active->rect().width / ppu, active->rect().height / ppu));
    SetAllDirty();
}

std::shared_ptr<Object> Image::mainTexture() const {
    const auto& active = overrideSprite();
    return active != nullptr ? active->texture() : nullptr;
}

Vector4 Image::OuterUV() const {
    const auto& active = overrideSprite();
    if (active == nullptr || active->texture() == nullptr || active->texture()->width() <= 0 ||
        active->texture()->height() <= 0) {
        return {0.0f, 0.0f, 1.0f, 1.0f};
    }
    float w = static_cast<float>(active->texture()->width());
    float h = static_cast<float>(active->texture()->height());
    Rect r = active->rect();
    // Left, bottom, right, top as fractions of the texture: pixels 64 to 128 of a texture 256 wide
    // become 0.25 to 0.5.
    return {r.xMin() / w, r.yMin() / h, r.xMax() / w, r.yMax() / h};
}

Rect Image::AspectFitted(const Rect& rect) const {
    const auto& active = overrideSprite();
    if (!_preserveAspect || active == nullptr || active->rect().height <= 0.0f || rect.height <= 0.0f) {
        return rect;
    }
    float spriteRatio = active->rect().width / active->rect().height;
    float rectRatio = rect.width / rect.height;
    Rect fitted = rect;
    Vector2 pivot = rectTransform() != nullptr ? rectTransform()->pivot() : Vector2(0.5f, 0.5f);
    // A sprite that is wider in proportion keeps the full width and gives up height, otherwise the
    // reverse. The pivot shares out the free space: a 200 by 100 sprite in a 100 by 100 rectangle
    // becomes 50 high, and a pivot of 0.5 moves it up by 25.
    if (spriteRatio > rectRatio) {
        float height = rect.width / spriteRatio;
        fitted.y += (rect.height - height) * pivot.y;
        fitted.height = height;
    } else {
        float width = rect.height * spriteRatio;
        fitted.x += (rect.width - width) * pivot.x;
        fitted.width = width;
    }
    return fitted;
}

void Image::OnPopulateMesh(VertexHelper& vh) {
    vh.Clear();
    Rect rect = GetPixelAdjustedRect();
    Vector4 uv = OuterUV();
    bool hasSprite = overrideSprite() != nullptr;
    switch (_type) {
    case Type::Sliced:
        if (hasSprite) {
            GenerateSliced(vh, rect, uv);
            return;
        }
        break;
    case Type::Filled:
        GenerateFilled(vh, AspectFitted(rect), uv);
        return;
    default:
        break;
    }
    GenerateSimple(vh, hasSprite ? AspectFitted(rect) : rect, uv);
}

void Image::GenerateSimple(VertexHelper& vh, const Rect& rect, const Vector4& uv) {
    AddQuad(vh, rect.min(), rect.max(), Color32(_color), {uv.x, uv.y}, {uv.z, uv.w});
}

void Image::GenerateSliced(VertexHelper& vh, const Rect& rect, const Vector4& uv) {
    const auto& active = overrideSprite();
    // A larger value makes the border thinner: 20 border pixels at 2 pixels per unit are 10 units
    // wide.
    float ppu = pixelsPerUnit() * _pixelsPerUnitMultiplier;
    // Border in UI units, shrunk when the rectangle is smaller than the two borders together.
    Vector4 border(_border.x / ppu, _border.y / ppu, _border.z / ppu, _border.w / ppu);
    float horizontal = border.x + border.z;
    // Both sides shrink by the same factor: borders of 20 and 20 in a width of 30 give 0.75, so
    // each becomes 15 and no middle is left. Without this the columns would overlap.
    if (horizontal > rect.width && horizontal > 0.0f) {
        float k = rect.width / horizontal;
        border.x *= k;
        border.z *= k;
    }
    float vertical = border.y + border.w;
    if (vertical > rect.height && vertical > 0.0f) {
        float k = rect.height / vertical;
        border.y *= k;
        border.w *= k;
    }
    float texW = static_cast<float>(std::max(1, active->texture() ? active->texture()->width() : 1));
    float texH = static_cast<float>(std::max(1, active->texture() ? active->texture()->height() : 1));
    float xs[4] = {rect.xMin(), rect.xMin() + border.x, rect.xMax() - border.z, rect.xMax()};
    float ys[4] = {rect.yMin(), rect.yMin() + border.y, rect.yMax() - border.w, rect.yMax()};
    // These use the unshrunk border in texture pixels, so a shrunken border still shows its whole
    // part of the sprite, only smaller.
    float us[4] = {uv.x, uv.x + _border.x / texW, uv.z - _border.z / texW, uv.z};
    float vs[4] = {uv.y, uv.y + _border.y / texH, uv.w - _border.w / texH, uv.w};
    Color32 color(_color);
    for (int x = 0; x < 3; ++x) {
        for (int y = 0; y < 3; ++y) {
            if (!_fillCenter && x == 1 && y == 1) {
                continue;
            }
            if (xs[x + 1] - xs[x] <= 0.0f || ys[y + 1] - ys[y] <= 0.0f) {
                continue;
            }
            AddQuad(vh, {xs[x], ys[y]}, {xs[x + 1], ys[y + 1]}, color, {us[x], vs[y]}, {us[x + 1], vs[y + 1]});
        }
    }
}

void Image::GenerateFilled(VertexHelper& vh, const Rect& rect, const Vector4& uv) {
    if (_fillAmount < 0.001f) {
        return;
    }
    Color32 color(_color);
    // Texture coordinates follow the position in the full rectangle, so a fill cuts the picture
    // off instead of squeezing it. A flat rectangle gives 0 instead of a division by zero.
    auto uvAt = [&](Vector2 p) {
        float tx = rect.width != 0.0f ? (p.x - rect.x) / rect.width : 0.0f;
        float ty = rect.height != 0.0f ? (p.y - rect.y) / rect.height : 0.0f;
        return Vector4(uv.x + (uv.z - uv.x) * tx, uv.y + (uv.w - uv.y) * ty, 0.0f, 0.0f);
    };
    if (_fillMethod == FillMethod::Horizontal || _fillMethod == FillMethod::Vertical) {
        Vector2 lo = rect.min();
        Vector2 hi = rect.max();
        if (_fillMethod == FillMethod::Horizontal) {
            float w = rect.width * _fillAmount;
            if (_fillOrigin == 1) {
                lo.x = hi.x - w;
            } else {
                hi.x = lo.x + w;
            }
        } else {
            float h = rect.height * _fillAmount;
            if (_fillOrigin == 1) {
                lo.y = hi.y - h;
            } else {
                hi.y = lo.y + h;
            }
        }
        Vector4 uvLo = uvAt(lo);
        Vector4 uvHi = uvAt(hi);
        AddQuad(vh, lo, hi, color, {uvLo.x, uvLo.y}, {uvHi.x, uvHi.y});
        return;
    }
    // Radial fills: a wedge around a corner, an edge's middle or the centre, swept from the origin.
    int origin = std::clamp(_fillOrigin, 0, 3);
    Vector2 center;
    float range = 0.0f;
    float start = 0.0f; // clockwise start angle in degrees
    // The wedge sweeps the quarter turn that lies inside the rectangle. From the bottom left it
    // starts at 90 degrees, straight up, and goes clockwise to 0; each next corner starts 90
    // degrees lower.
    if (_fillMethod == FillMethod::Radial90) {
        const Vector2 corners[4] = {rect.min(), {rect.xMin(), rect.yMax()}, rect.max(), {rect.xMax(), rect.yMin()}};
        center = corners[origin];
        range = 90.0f;
        start = 90.0f - 90.0f * static_cast<float>(origin);
    } else if (_fillMethod == FillMethod::Radial180) {
        const Vector2 edges[4] = {{rect.center().x, rect.yMin()},
                                  {rect.xMin(), rect.center().y},
                                  {rect.center().x, rect.yMax()},
                                  {rect.xMax(), rect.center().y}};
        center = edges[origin];
        range = 180.0f;
        start = 180.0f - 90.0f * static_cast<float>(origin);
    } else {
        center = rect.center();
        range = 360.0f;
        start = -90.0f + 90.0f * static_cast<float>(origin);
    }
    float sweep = range * _fillAmount;
    float from = 0.0f;
    float direction = 0.0f;
    if (_fillClockwise) {
        from = start;
        direction = -1.0f;
    } else {
        // Anticlockwise, a quarter or half fill starts at the other end of its range and so stays
        // inside the rectangle: 90 to 0 becomes 0 to 90. A full circle starts at the same angle
        // both ways.
        from = range >= 360.0f ? start : start - range;
        direction = 1.0f;
    }
    std::vector<Vector2> outline;
    outline.push_back(RayExit(rect, center, from * kPi / 180.0f));
    struct CornerAt {
        float offset;
        Vector2 point;
    };
    std::vector<CornerAt> inside;
    const Vector2 rectCorners[4] = {rect.min(), {rect.xMin(), rect.yMax()}, rect.max(), {rect.xMax(), rect.yMin()}};
    for (const Vector2& corner : rectCorners) {
        Vector2 d = corner - center;
        // The corner that a quarter wedge turns around has no direction from itself and is already
        // the fan's centre.
        if (d.sqrMagnitude() < 1e-8f) {
            continue;
        }
        float angle = std::atan2(d.y, d.x) * 180.0f / kPi;
        // Degrees from the start in the sweep's direction, brought into 0 to 360. Clockwise from
        // -90, a corner at 45 gives -135, which becomes 225.
        float offset = std::fmod((angle - from) * direction, 360.0f);
        if (offset < 0.0f) {
            offset += 360.0f;
        }
        // Corners on the first or last ray are left out, because RayExit already gives those
        // points.
        if (offset > 1e-4f && offset < sweep - 1e-4f) {
            inside.push_back({offset, corner});
        }
    }
    // The corners were visited in a fixed order; the fan needs them in the order the sweep reaches
    // them.
    std::sort(inside.begin(), inside.end(), [](const CornerAt& a, const CornerAt& b) { return a.offset < b.offset; });
    for (const CornerAt& corner : inside) {
        outline.push_back(corner.point);
    }
    outline.push_back(RayExit(rect, center, (from + direction * sweep) * kPi / 180.0f));
    // A fan around the centre, with one triangle fewer than outline points: a full circle has two
    // ends and four corners, so five triangles.
    int first = vh.currentVertCount();
    vh.AddVert(Vector3(center.x, center.y, 0.0f), color, uvAt(center));
    for (const Vector2& p : outline) {
        vh.AddVert(Vector3(p.x, p.y, 0.0f), color, uvAt(p));
    }
    for (int i = 0; i + 1 < static_cast<int>(outline.size()); ++i) {
        // Wound the same way whichever the sweep direction.
        if (direction < 0.0f) {
            vh.AddTriangle(first, first + 1 + i, first + 2 + i);
        } else {
            vh.AddTriangle(first, first + 2 + i, first + 1 + i);
        }
    }
}

} // namespace Engine::UI
