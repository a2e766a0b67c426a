#pragma once

#include <memory>

#include "engine/core/Object.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/resources/Texture2D.h"

namespace Engine {

// A picture cut from a texture: the rectangle in texture pixels (origin at the bottom left), the pivot and how many
// pixels make one world unit. A sprite loaded from an image file covers the whole image, pivots on its centre and
// has 100 pixels per unit; it shares its texture with Resources::Load<Texture2D> of the same path.
class Sprite : public Object {
public:
    // `pivot` is relative to the rectangle: (0, 0) its bottom left, (1, 1) its top right.
    Sprite(std::shared_ptr<Texture2D> texture, Rect rect, Vector2 pivot, float pixelsPerUnit);
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture2D> texture, Rect rect, Vector2 pivot,
                                          float pixelsPerUnit = 100.0f);

    const std::shared_ptr<Texture2D>& texture() const { return _texture; }
    Rect rect() const { return _rect; }
    // The pivot in pixels from the rectangle's bottom left corner.
    Vector2 pivot() const { return Vector2(_pivot.x * _rect.width, _pivot.y * _rect.height); }
    // The pivot relative to the rectangle (as given to Create).
    Vector2 normalizedPivot() const { return _pivot; }
    float pixelsPerUnit() const { return _pixelsPerUnit; }

private:
    std::shared_ptr<Texture2D> _texture;
    Rect _rect;
    Vector2 _pivot;
    float _pixelsPerUnit;
};

} // namespace Engine
