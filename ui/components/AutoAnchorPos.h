#pragma once

#include "engine/core/Object.h"
#include "engine/math/Vector2.h"
#include "ui/components/LayoutComponent.h"

namespace Engine {
class RectTransform;
}

namespace ORVANE::GameUI::Global::Components {

// Moves its rectangle's anchored position with the screen's aspect: from `originPos` at 16:9 by a fraction of the
// reference size per unit of aspect change, separately for narrower and wider screens.
class AutoAnchorPos : public LayoutComponent {
public:
    Engine::Vector2 originPos;
    Engine::Vector2 deltaLessRatio;
    Engine::Vector2 deltaOverRatio;
    bool enableX = false;
    bool enableY = false;
    bool usingCustomRatio = false;
    Engine::Vector2 customScreenRatio;
    bool usingCustomOrigin = false;
    Engine::Vector2 customLessOrigin;
    Engine::Vector2 customOverOrigin;
    bool usingSafeArea = false;

    void Match() override;

protected:
    void Awake() override;

private:
    Engine::Ref<Engine::RectTransform> _transform;
};

} // namespace ORVANE::GameUI::Global::Components
