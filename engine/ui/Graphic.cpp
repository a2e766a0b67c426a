/*
 * Builds the mesh of a UI element and keeps its colour, material and fading tint. Setters only
 * mark things dirty when a value really changes; RebuildWithScale later fills a shared
 * VertexHelper through OnPopulateMesh, lets the enabled mesh effects alter it and copies the
 * result into _mesh. The tint is worked out from the clock whenever it is read, so a fade neither
 * needs an update per frame nor dirties the vertices.
 */
#include "engine/ui/Graphic.h"

#include <cmath>

#include "engine/core/StaticReset.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/resources/Resources.h"
#include "engine/scene/RectTransform.h"
#include "engine/time/Time.h"
#include "engine/ui/BaseMeshEffect.h"
#include "engine/ui/Canvas.h"

namespace Engine::UI {
namespace {

bool Same(const Color& a, const Color& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

struct DefaultMaterial {
    std::shared_ptr<Material> material;
    // The resource root it was looked for under: looked for again when the root changes.
    std::string root;
    bool looked = false;
};

DefaultMaterial& Default() {
    static DefaultMaterial& state = StaticReset::MakeState<DefaultMaterial>("Engine::UI::Graphic");
    return state;
}

} // namespace

std::shared_ptr<Material> Graphic::defaultGraphicMaterial() {
    DefaultMaterial& d = Default();
    // After a failed search the shader is looked for again only once the resource root differs,
    // not on each call.
    if (!d.looked || (d.material == nullptr && d.root != Resources::root())) {
        d.looked = true;
        d.root = Resources::root();
        if (auto shader = Shader::Find("UI/Default")) {
            d.material = Material::Create(shader);
            d.material->SetName("Default UI Material");
        }
    }
    return d.material;
}

std::shared_ptr<Material> Graphic::material() const {
    return _material != nullptr ? _material : defaultGraphicMaterial();
}

void Graphic::SetMaterial(std::shared_ptr<Material> material) {
    if (material != _material) {
        _material = std::move(material);
        SetMaterialDirty();
    }
}

void Graphic::SetColor(const Color& color) {
    if (!Same(_color, color)) {
        _color = color;
        SetVerticesDirty();
    }
}

RectTransform* Graphic::rectTransform() const {
    // Gives nullptr when the object has a plain Transform, which callers have to check.
    return dynamic_cast<RectTransform*>(transform());
}

Canvas* Graphic::canvas() const {
    return GetComponentInParent<Canvas>();
}

Color Graphic::tint() const {
    if (_fade.duration <= 0.0f) {
        return _fade.to;
    }
    // The clock must be the one CrossFadeColor took start from. A 2 second fade started at 10.0
    // has t = 0.25 at 10.5.
    double now = _fade.unscaled ? Time::unscaledTimeAsDouble() : Time::timeAsDouble();
    float t = static_cast<float>((now - _fade.start) / static_cast<double>(_fade.duration));
    return Color::Lerp(_fade.from, _fade.to, t);
}

void Graphic::CrossFadeColor(const Color& target, float duration, bool ignoreTimeScale, bool useAlpha, bool useRGB) {
    // Starting from the tint of this moment keeps a fade that interrupts another from jumping.
    // Channels left out hold their current value.
    Color current = tint();
    Color to = target;
    if (!useRGB) {
        to.r = current.r;
        to.g = current.g;
        to.b = current.b;
    }
    if (!useAlpha) {
        to.a = current.a;
    }
    _fade.from = current;
    _fade.to = to;
    _fade.duration = duration > 0.0f ? duration : 0.0f;
    _fade.unscaled = ignoreTimeScale;
    _fade.start = ignoreTimeScale ? Time::unscaledTimeAsDouble() : Time::timeAsDouble();
}

void Graphic::CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale) {
    CrossFadeColor(Color(1.0f, 1.0f, 1.0f, alpha), duration, ignoreTimeScale, true, false);
}

bool Graphic::Raycast(const Vector2& /*screenPoint*/) const {
    return true;
}

Rect Graphic::GetPixelAdjustedRect() const {
    RectTransform* rect = rectTransform();
    return rect != nullptr ? rect->rect() : Rect();
}

Vector2 Graphic::PixelAdjustPoint(const Vector2& point) const {
    Canvas* owner = canvas();
    if (owner == nullptr || !owner->pixelPerfect() || owner->scaleFactor() <= 0.0f) {
        return point;
    }
    Vector3 world = transform()->TransformPoint(Vector3(point.x, point.y, 0.0f));
    // Rounding happens in world space, where whole numbers are the pixel grid: a point landing at
    // x 10.4 moves to 10 and is then taken back to local space.
    Vector3 snapped(std::round(world.x), std::round(world.y), world.z);
    Vector3 local = transform()->InverseTransformPoint(snapped);
    return {local.x, local.y};
}

void Graphic::OnPopulateMesh(VertexHelper& vh) {
    Rect r = GetPixelAdjustedRect();
    Color32 color(_color);
    vh.Clear();
    // Corners go bottom left, top left, top right, bottom right, and the two triangles share the
    // diagonal from 0 to 2.
    vh.AddVert(Vector3(r.xMin(), r.yMin(), 0.0f), color, Vector4(0.0f, 0.0f, 0.0f, 0.0f));
    vh.AddVert(Vector3(r.xMin(), r.yMax(), 0.0f), color, Vector4(0.0f, 1.0f, 0.0f, 0.0f));
    vh.AddVert(Vector3(r.xMax(), r.yMax(), 0.0f), color, Vector4(1.0f, 1.0f, 0.0f, 0.0f));
    vh.AddVert(Vector3(r.xMax(), r.yMin(), 0.0f), color, Vector4(1.0f, 0.0f, 0.0f, 0.0f));
    vh.AddTriangle(0, 1, 2);
    vh.AddTriangle(2, 3, 0);
}

bool Graphic::Rebuild() {
    Canvas* owner = canvas();
    return RebuildWithScale(owner != nullptr ? owner->scaleFactor() : 1.0f);
}

bool Graphic::RebuildWithScale(float scale) {
    RectTransform* rect = rectTransform();
    if (rect == nullptr) {
        _mesh.Clear();
        return false;
    }
    Rect current = rect->rect();
    // The rectangle and scale are compared here, so a resize rebuilds the mesh even if nobody
    // marked it dirty.
    if (!_verticesDirty && current == _builtRect && scale == _builtScale) {
        return false;
    }
    // Cleared before the mesh is filled, so that a change made during OnPopulateMesh or by an
    // effect still counts for the next rebuild.
    _verticesDirty = false;
    _builtRect = current;
    _builtScale = scale;
    // Shared by all graphics to reuse its buffers, so a rebuild must not start another one before
    // its result is copied out.
    static VertexHelper vh;
    vh.Clear();
    OnPopulateMesh(vh);
    for (BaseMeshEffect* effect : GetComponents<BaseMeshEffect>()) {
        if (effect->enabled()) {
            effect->ModifyMesh(vh);
        }
    }
    _mesh.vertices.assign(vh.vertices().begin(), vh.vertices().end());
    _mesh.indices.assign(vh.indices().begin(), vh.indices().end());
    return true;
}

} // namespace Engine::UI
