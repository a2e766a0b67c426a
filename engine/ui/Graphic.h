#pragma once

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/resources/Texture2D.h"
#include "engine/ui/VertexHelper.h"

namespace Engine {
class Material;
class RectTransform;
} // namespace Engine

namespace Engine::UI {

class Canvas;

// Something the UI draws: a mesh in its RectTransform's space, tinted by its colour. Subclasses fill the mesh in
// OnPopulateMesh; mesh effects on the same object rewrite it afterwards. The mesh is rebuilt when marked dirty
// (SetVerticesDirty: colour, sprite, text ... changed) or when the rectangle or the canvas scale changed, at the UI
// update before drawing. Graphics with raycastTarget are what pointers hit.
class Graphic : public Behaviour {
public:
    const Color& color() const { return _color; }
    virtual void SetColor(const Color& color);
    bool raycastTarget() const { return _raycastTarget; }
    void SetRaycastTarget(bool value) { _raycastTarget = value; }
    // Clipped by RectMask2D and Mask above it.
    bool maskable() const { return _maskable; }
    void SetMaskable(bool value) { _maskable = value; }

    RectTransform* rectTransform() const;
    // The nearest canvas above (or on) this object.
    Canvas* canvas() const;
    // The texture the mesh samples (a Texture2D or a render texture); nullptr draws in plain colour.
    virtual std::shared_ptr<Object> mainTexture() const { return nullptr; }

    // The material it draws with: its own, or the UI's default (the shader "UI/Default": texture times vertex colour,
    // alpha blended). Changing the default's values changes every graphic that has no material of its own.
    std::shared_ptr<Material> material() const;
    void SetMaterial(std::shared_ptr<Material> material);
    bool hasOwnMaterial() const { return _material != nullptr; }
    // The default material; nullptr when its shader cannot be found.
    static std::shared_ptr<Material> defaultGraphicMaterial();

    void SetVerticesDirty() { _verticesDirty = true; }
    void SetMaterialDirty() { _materialDirty = true; }
    void SetLayoutDirty() {}
    void SetAllDirty() {
        SetVerticesDirty();
        SetMaterialDirty();
    }
    bool verticesDirty() const { return _verticesDirty; }

    // Fades the tint the canvas multiplies this graphic with (not its colour) to `target` over `duration` seconds.
    void CrossFadeColor(const Color& target, float duration, bool ignoreTimeScale, bool useAlpha, bool useRGB = true);
    void CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale);
    // The tint now (white unless cross-faded).
    Color tint() const;

    // Whether a point (screen pixels) hits this graphic; the rectangle test and the masks are done by the raycaster.
    virtual bool Raycast(const Vector2& screenPoint) const;

    // The rectangle, and a point of it moved onto the screen's pixel grid.
    Rect GetPixelAdjustedRect() const;
    Vector2 PixelAdjustPoint(const Vector2& point) const;

    // Builds the mesh now when needed; true when it was rebuilt.
    bool Rebuild();
    // The same for a canvas of that scale factor.
    bool RebuildWithScale(float canvasScale);
    // The mesh of the last rebuild (local space).
    const UIMesh& mesh() const { return _mesh; }
    // Draw order of the last UI update (-1: not drawn).
    int depth() const { return _depth; }

protected:
    Graphic() = default;

    virtual void OnPopulateMesh(VertexHelper& vh);
    void OnEnable() override { SetAllDirty(); }
    void OnDisable() override { _depth = -1; }

    Color _color = Color::white();

private:
    friend class CanvasUpdate;

    bool _raycastTarget = true;
    bool _maskable = true;
    bool _verticesDirty = true;
    bool _materialDirty = true;
    std::shared_ptr<Material> _material;
    UIMesh _mesh;
    Rect _builtRect;
    float _builtScale = 0.0f;
    int _depth = -1;

    struct Fade {
        Color from = Color::white();
        Color to = Color::white();
        double start = 0.0;
        float duration = 0.0f;
        bool unscaled = true;
    };
    Fade _fade;
};

} // namespace Engine::UI
