#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace Engine::UI {
class Image;
}

namespace ORVANE::GameUI::Global::Transition {

// An edge-fade mask on a picture of the level card: every frame the picture's own material gets the four edges the
// card's animation drives (texture coordinates: the picture shows between left and right, and bottom and top).
class TransitionIllus : public Engine::Behaviour {
public:
    static constexpr const char* Left = "_AlphaLX";
    static constexpr const char* Right = "_AlphaRX";
    static constexpr const char* Top = "_AlphaTY";
    static constexpr const char* Bottom = "_AlphaBY";
    // The UI shader that reads the four edges (the picture's material is made from it).
    static constexpr const char* kShader = "UI/EdgeFade";

    Engine::Ref<Engine::UI::Image> targetImage;
    float left = 0.0f;
    float right = 1.0f;
    float top = 1.0f;
    float bottom = 0.0f;

protected:
    void Awake() override;
    void Update() override;
};

} // namespace ORVANE::GameUI::Global::Transition
