#pragma once

#include <memory>

#include "engine/math/Color.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/resources/Sprite.h"

namespace Engine {

// Draws a sprite as a textured quad in the object's x-y plane: its rectangle of the texture, sized by its pixels
// per unit and placed by its pivot, tinted by `color` (the vertex colour). The sprite's texture is the draw's
// "_MainTex", whatever the material or property block hold. Without a material it draws with Sprites/Default.
class SpriteRenderer : public Renderer {
public:
    const std::shared_ptr<Sprite>& sprite() const { return _sprite; }
    void SetSprite(std::shared_ptr<Sprite> sprite);
    const Color& color() const { return _color; }
    void SetColor(const Color& color);
    bool flipX() const { return _flipX; }
    void SetFlipX(bool flip);
    bool flipY() const { return _flipY; }
    void SetFlipY(bool flip);

    Bounds bounds() const override;
    bool PrepareDraw(const Camera& camera, RendererDraw& out) override;
    std::shared_ptr<Material> DefaultMaterial() const override;

    // The quad as it is drawn (built when the sprite, colour or flips changed).
    const Mesh* quad();

private:
    void Rebuild();

    std::shared_ptr<Sprite> _sprite;
    Color _color = Color::white();
    bool _flipX = false;
    bool _flipY = false;
    bool _dirty = true;
    std::shared_ptr<Mesh> _mesh;
    ShaderValueSet _values;
};

} // namespace Engine
