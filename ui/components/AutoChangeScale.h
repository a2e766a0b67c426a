#pragma once

#include "engine/core/Object.h"
#include "engine/math/Vector3.h"
#include "ui/components/LayoutComponent.h"

namespace Engine {
class Transform;
}

namespace ORVANE::GameUI::Global::Components {

// Scales a transform by the screen's aspect over 16:9 (narrower screens only, unless told), or by its inverse.
class AutoChangeScale : public LayoutComponent {
public:
    // What is scaled; its own transform when unset.
    Engine::Ref<Engine::Transform> target;
    Engine::Vector3 originalScale{1.0f, 1.0f, 1.0f};
    bool withWideScreen = false;
    bool withPadScreen = true;
    bool inverse = false;
    // With inverse: never scale below originalScale.
    bool inverse2 = false;
    bool disableZ = true;

    void Match() override;
};

} // namespace ORVANE::GameUI::Global::Components
