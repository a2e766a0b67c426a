/*
 * Turns a texture and its uv rectangle into a four-vertex quad, and marks the graphic dirty only
 * when a setter really changes something.
 */
#include "engine/ui/RawImage.h"

#include "engine/render/RenderTexture.h"
#include "engine/scene/RectTransform.h"

namespace Engine::UI {

void RawImage::SetTexture(std::shared_ptr<Object> texture) {
    if (texture != _texture) {
        _texture = std::move(texture);
        SetAllDirty();
    }
}

void RawImage::SetUvRect(const Rect& rect) {
    if (!(rect == _uvRect)) {
        _uvRect = rect;
        SetVerticesDirty();
    }
}

void RawImage::SetNativeSize() {
    RectTransform* rect = rectTransform();
    int width = 0;
    int height = 0;
    if (auto* image = dynamic_cast<Texture2D*>(_texture.get())) {
        width = image->width();
        height = image->height();
    } else if (auto* target = dynamic_cast<RenderTexture*>(_texture.get())) {
        width = target->width();
        height = target->height();
    }
    // Width stays 0 with no texture or one of another type, and the rectangle then keeps its size.
    if (width <= 0 || rect == nullptr) {
        return;
    }
    // With both anchors at one point the size delta is the size itself: a 200 by 100 texture with
    // a uv rectangle of 0.5 by 1 gives 100 by 100.
    rect->SetAnchorMax(rect->anchorMin());
    rect->SetSizeDelta(Vector2(static_cast<float>(width) * _uvRect.width, static_cast<float>(height) * _uvRect.height));
}

void RawImage::OnPopulateMesh(VertexHelper& vh) {
    vh.Clear();
    Rect r = GetPixelAdjustedRect();
    Color32 color(_color);
    // Corners run bottom left, top left, top right, bottom right; the triangle indices below
    // depend on that order.
    vh.AddVert(Vector3(r.xMin(), r.yMin(), 0.0f), color, Vector4(_uvRect.xMin(), _uvRect.yMin(), 0.0f, 0.0f));
    vh.AddVert(Vector3(r.xMin(), r.yMax(), 0.0f), color, Vector4(_uvRect.xMin(), _uvRect.yMax(), 0.0f, 0.0f));
    vh.AddVert(Vector3(r.xMax(), r.yMax(), 0.0f), color, Vector4(_uvRect.xMax(), _uvRect.yMax(), 0.0f, 0.0f));
    vh.AddVert(Vector3(r.xMax(), r.yMin(), 0.0f), color, Vector4(_uvRect.xMax(), _uvRect.yMin(), 0.0f, 0.0f));
    vh.AddTriangle(0, 1, 2);
    vh.AddTriangle(2, 3, 0);
}

} // namespace Engine::UI
