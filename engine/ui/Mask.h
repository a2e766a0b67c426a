#pragma once

#include "engine/core/Behaviour.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

namespace Engine {
class RectTransform;
}

namespace Engine::UI {

class Graphic;

// Clips the graphics below it to the graphic on its object, which is drawn only with showMaskGraphic. The clip is the
// graphic's rectangle: what is outside it is neither drawn nor hit.
class Mask : public Behaviour {
public:
    bool showMaskGraphic() const { return _showMaskGraphic; }
    void SetShowMaskGraphic(bool value) { _showMaskGraphic = value; }
    Graphic* graphic() const;
    RectTransform* rectTransform() const;
    // A mask works while it is enabled and has an enabled graphic.
    bool MaskEnabled() const;
    Rect screenRect() const;
    bool IsRaycastLocationValid(const Vector2& screenPoint) const;

private:
    bool _showMaskGraphic = true;
};

} // namespace Engine::UI
