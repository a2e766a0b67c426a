#pragma once

#include <memory>

#include "engine/math/Vector4.h"
#include "engine/resources/Sprite.h"
#include "engine/ui/Graphic.h"

namespace Engine::UI {

// Draws a sprite (or a plain colour without one). Simple stretches it over the rectangle (or fits it when
// preserveAspect is set); Sliced keeps its border at its size and stretches the middle (the border, in sprite pixels
// left, bottom, right, top, is set with SetBorder); Filled shows the part given by fillAmount, along a direction or
// around a point.
class Image : public Graphic {
public:
    enum class Type { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
    enum class FillMethod { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };
    // fillOrigin values per method.
    enum class OriginHorizontal { Left = 0, Right = 1 };
    enum class OriginVertical { Bottom = 0, Top = 1 };
    enum class Origin90 { BottomLeft = 0, TopLeft = 1, TopRight = 2, BottomRight = 3 };
    enum class Origin180 { Bottom = 0, Left = 1, Top = 2, Right = 3 };
    enum class Origin360 { Bottom = 0, Right = 1, Top = 2, Left = 3 };

    const std::shared_ptr<Sprite>& sprite() const { return _sprite; }
    void SetSprite(std::shared_ptr<Sprite> sprite);
    const std::shared_ptr<Sprite>& overrideSprite() const { return _overrideSprite ? _overrideSprite : _sprite; }
    void SetOverrideSprite(std::shared_ptr<Sprite> sprite);
    Type type() const { return _type; }
    void SetType(Type type);
    bool preserveAspect() const { return _preserveAspect; }
    void SetPreserveAspect(bool value);
    bool fillCenter() const { return _fillCenter; }
    void SetFillCenter(bool value);
    FillMethod fillMethod() const { return _fillMethod; }
    void SetFillMethod(FillMethod method);
    // Clamped to [0, 1].
    float fillAmount() const { return _fillAmount; }
    void SetFillAmount(float amount);
    bool fillClockwise() const { return _fillClockwise; }
    void SetFillClockwise(bool value);
    int fillOrigin() const { return _fillOrigin; }
    void SetFillOrigin(int origin);
    float pixelsPerUnitMultiplier() const { return _pixelsPerUnitMultiplier; }
    void SetPixelsPerUnitMultiplier(float value);
    // The sliced border in sprite pixels: x left, y bottom, z right, w top.
    const Vector4& border() const { return _border; }
    void SetBorder(const Vector4& border);

    // Sprite pixels per UI unit.
    float pixelsPerUnit() const;
    // Sizes the rectangle to the sprite's own size.
    void SetNativeSize();
    std::shared_ptr<Object> mainTexture() const override;

protected:
    void OnPopulateMesh(VertexHelper& vh) override;

private:
    Vector4 OuterUV() const;
    void GenerateSimple(VertexHelper& vh, const Rect& rect, const Vector4& uv);
    void GenerateSliced(VertexHelper& vh, const Rect& rect, const Vector4& uv);
    void GenerateFilled(VertexHelper& vh, const Rect& rect, const Vector4& uv);
    Rect AspectFitted(const Rect& rect) const;

    std::shared_ptr<Sprite> _sprite;
    std::shared_ptr<Sprite> _overrideSprite;
    Type _type = Type::Simple;
    bool _preserveAspect = false;
    bool _fillCenter = true;
    FillMethod _fillMethod = FillMethod::Radial360;
    float _fillAmount = 1.0f;
    bool _fillClockwise = true;
    int _fillOrigin = 0;
    float _pixelsPerUnitMultiplier = 1.0f;
    Vector4 _border;
};

} // namespace Engine::UI
