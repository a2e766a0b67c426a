#pragma once

#include <memory>

#include "engine/math/Rect.h"
#include "engine/ui/Graphic.h"

namespace Engine::UI {

// Draws a texture (a Texture2D or a render texture) over the rectangle, showing the part uvRect names (fractions of
// the texture, origin at the bottom left). Video frames and render targets are shown this way.
class RawImage : public Graphic {
public:
    const std::shared_ptr<Object>& texture() const { return _texture; }
    void SetTexture(std::shared_ptr<Object> texture);
    const Rect& uvRect() const { return _uvRect; }
    void SetUvRect(const Rect& rect);
    // Sizes the rectangle to the texture's pixel size times the uv rectangle's size.
    void SetNativeSize();
    std::shared_ptr<Object> mainTexture() const override { return _texture; }

protected:
    void OnPopulateMesh(VertexHelper& vh) override;

private:
    std::shared_ptr<Object> _texture;
    Rect _uvRect{0.0f, 0.0f, 1.0f, 1.0f};
};

} // namespace Engine::UI
