#pragma once

#include "engine/core/Object.h"
#include "ui/components/LayoutComponent.h"

namespace Engine {
class RectTransform;
}

namespace ORVANE::GameUI::Global::Components {

// Insets its rectangle by the notch width on both sides (the safe area of SafeAreaUtility), keeping its height.
class AutoSafeArea : public LayoutComponent {
public:
    void Match() override;

protected:
    void Awake() override;

private:
    Engine::Ref<Engine::RectTransform> _transform;
};

} // namespace ORVANE::GameUI::Global::Components
