#pragma once

#include "engine/core/Object.h"
#include "ui/components/LayoutComponent.h"

namespace Engine::UI {
class CanvasScaler;
}

namespace ORVANE::GameUI::Global::Components {

// Sets its canvas scaler's match between width and height: `max` on screens wider than 16:9, `min` on the others.
class AutoMatchSize : public LayoutComponent {
public:
    float max = 1.0f;
    float min = 0.0f;

    void Match() override;

protected:
    void Awake() override;

private:
    Engine::Ref<Engine::UI::CanvasScaler> _scaler;
};

} // namespace ORVANE::GameUI::Global::Components
