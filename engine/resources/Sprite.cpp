/*
 * Builds sprites, refusing a null texture, a scale of zero or less and a rectangle that reaches
 * beyond the texture.
 */
#include "engine/resources/Sprite.h"

#include "engine/core/Exceptions.h"

namespace Engine {

Sprite::Sprite(std::shared_ptr<Texture2D> texture, Rect rect, Vector2 pivot, float pixelsPerUnit)
    : _texture(std::move(texture)), _rect(rect), _pivot(pivot), _pixelsPerUnit(pixelsPerUnit) {
    // The member is tested because the parameter has been moved from.
    if (!_texture) {
        throw ArgumentNullException("Value cannot be null. (Parameter 'texture')");
    }
    if (pixelsPerUnit <= 0) {
        throw ArgumentException("Sprite: pixelsPerUnit must be above zero");
    }
    // Touching the edge is allowed: on a texture 64 pixels wide, x 32 with width 32 passes and
    // width 33 throws.
    if (rect.x < 0 || rect.y < 0 || rect.width < 0 || rect.height < 0 || rect.xMax() > _texture->width() ||
        rect.yMax() > _texture->height()) {
        throw ArgumentException("Sprite: the rectangle lies outside the texture");
    }
    if (_texture->name().size() > 0) {
        SetName(_texture->name());
    }
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture2D> texture, Rect rect, Vector2 pivot,
                                       float pixelsPerUnit) {
    return std::make_shared<Sprite>(std::move(texture), rect, pivot, pixelsPerUnit);
}

} // namespace Engine
