/*
 * Turns a sprite into a four-vertex mesh and hands it to the renderer's draw step. Setters mark
 * the quad dirty, and quad() rebuilds it on the next request, so several changes cost one rebuild.
 * PrepareDraw goes through quad(), while bounds() works from the sprite directly and needs no
 * mesh.
 */
#include "engine/render/SpriteRenderer.h"

#include <utility>

#include "engine/render/DefaultMaterials.h"
#include "engine/scene/Transform.h"

namespace Engine {

void SpriteRenderer::SetSprite(std::shared_ptr<Sprite> sprite) {
    if (sprite != _sprite) {
        _sprite = std::move(sprite);
        _dirty = true;
    }
}

void SpriteRenderer::SetColor(const Color& color) {
    _color = color;
    _dirty = true;
}

void SpriteRenderer::SetFlipX(bool flip) {
    _flipX = flip;
    _dirty = true;
}

void SpriteRenderer::SetFlipY(bool flip) {
    _flipY = flip;
    _dirty = true;
}

std::shared_ptr<Material> SpriteRenderer::DefaultMaterial() const {
    return DefaultMaterials::Sprite();
}

void SpriteRenderer::Rebuild() {
    _dirty = false;
    if (!_mesh) {
        _mesh = Mesh::Create();
        _mesh->SetName("Sprite");
    }
    if (!_sprite) {
        // Emptying both drops the old geometry and the reference to the old texture.
        _mesh->Clear();
        _values.Clear();
        return;
    }
    const Rect r = _sprite->rect();
    const Vector2 pivot = _sprite->pivot();
    const float ppu = _sprite->pixelsPerUnit();
    // The pivot is in pixels of the rectangle. Width 200, pivot 50 and 100 pixels per unit give x
    // from -0.5 to 1.5.
    float x0 = -pivot.x / ppu, x1 = (r.width - pivot.x) / ppu;
    float y0 = -pivot.y / ppu, y1 = (r.height - pivot.y) / ppu;
    if (_flipX) {
        // Swapping and then negating turns -0.5..1.5 into -1.5..0.5, so x0 stays the left edge and
        // the triangle winding does not reverse.
        std::swap(x0, x1);
        x0 = -x0;
        x1 = -x1;
    }
    if (_flipY) {
        std::swap(y0, y1);
        y0 = -y0;
        y1 = -y1;
    }
    const float tw = static_cast<float>(_sprite->texture()->width());
    const float th = static_cast<float>(_sprite->texture()->height());
    float u0 = r.x / tw, u1 = r.xMax() / tw, v0 = r.y / th, v1 = r.yMax() / th;
    // Flipping mirrors the quad about the pivot and the picture with it.
    if (_flipX) {
        std::swap(u0, u1);
    }
    if (_flipY) {
        std::swap(v0, v1);
    }
    // Corners run bottom left, top left, top right, bottom right; the UVs below must keep the same
    // order.
    _mesh->SetVertices({{x0, y0, 0}, {x0, y1, 0}, {x1, y1, 0}, {x1, y0, 0}});
    _mesh->SetUVs(0, std::vector<Vector2>{{u0, v0}, {u0, v1}, {u1, v1}, {u1, v0}});
    _mesh->SetColors({_color, _color, _color, _color});
    _mesh->SetTriangles({0, 1, 2, 2, 3, 0});
    _values.Set(Material::MainTexId(), ShaderValue::Texture(_sprite->texture()));
}

const Mesh* SpriteRenderer::quad() {
    if (_dirty) {
        Rebuild();
    }
    return _mesh.get();
}

Bounds SpriteRenderer::bounds() const {
    if (!_sprite) {
        return Renderer::bounds();
    }
    const Rect r = _sprite->rect();
    const Vector2 pivot = _sprite->pivot();
    const float ppu = _sprite->pixelsPerUnit();
    Bounds local(Vector3((r.width * 0.5f - pivot.x) / ppu, (r.height * 0.5f - pivot.y) / ppu, 0),
                 Vector3(r.width / ppu, r.height / ppu, 0));
    if (_flipX) {
        // The size is unchanged by a flip; in the example above the centre moves from 0.5 to -0.5.
        local.center.x = -local.center.x;
    }
    if (_flipY) {
        local.center.y = -local.center.y;
    }
    return WorldBounds(local, transform()->localToWorldMatrix());
}

bool SpriteRenderer::PrepareDraw(const Camera&, RendererDraw& out) {
    // This must come first, since a rebuild also refills _values. The draw receives plain pointers
    // to data this renderer owns.
    const Mesh* mesh = quad();
    if (!_sprite || mesh == nullptr) {
        return false;
    }
    out.mesh = mesh;
    out.objectToWorld = transform()->localToWorldMatrix();
    out.rendererValues = &_values;
    return true;
}

} // namespace Engine
