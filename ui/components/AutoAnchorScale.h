#pragma once

#include "engine/core/Object.h"
#include "engine/math/Vector2.h"
#include "ui/components/LayoutComponent.h"

namespace Engine {
class RectTransform;
}

namespace ORVANE::GameUI::Global::Components {

// Grows or shrinks its rectangle (its size, or its local scale) with the screen's aspect from `originScale` at the
// reference aspect, separately for narrower and wider screens. The loading cover gives its picture's scaler the
// picture's own aspect and size, so the picture keeps covering the screen.
class AutoAnchorScale : public LayoutComponent {
public:
    enum class Type { SizeDelta = 0, LocalScale = 1 };

    Type usingType = Type::SizeDelta;
    Engine::Vector2 originScale;
    Engine::Vector2 deltaLessRatio;
    Engine::Vector2 deltaOverRatio;
    bool enableX = false;
    bool enableY = false;
    bool usingCustomRatio = false;
    Engine::Vector2 customScreenRatio;
    bool usingSafeArea = false;

    void Match() override;

protected:
    void Awake() override;

private:
    Engine::Ref<Engine::RectTransform> _transform;
};

} // namespace ORVANE::GameUI::Global::Components
