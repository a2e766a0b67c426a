#pragma once

#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/ui/UIEvent.h"

namespace Engine {
class RectTransform;
}
namespace Engine::UI {
class Button;
class Image;
class Text;
} // namespace Engine::UI

namespace ORVANE::GameUI::Global::Components {

// An on/off switch: a click flips it; every state (a write of IsEnable too, even of the same value) slides the knob
// and tints it and the two labels over 0.2 s with out-sine, shows the warning of the state and tells the listeners.
class Toggle2B : public Engine::Behaviour {
public:
    Engine::Ref<Engine::UI::Image> selectorImage;
    Engine::Ref<Engine::UI::Button> targetButton;
    Engine::Color disableColor = Engine::Color::white();
    Engine::Color enableColor = Engine::Color::white();
    float disableX = 0.0f;
    float enableX = 0.0f;
    Engine::Ref<Engine::RectTransform> disableWarning;
    Engine::Ref<Engine::RectTransform> enableWarning;
    bool usingText = false;
    Engine::Ref<Engine::UI::Text> leftText;
    Engine::Ref<Engine::UI::Text> rightText;
    Engine::Color disableTextColor = Engine::Color::white();
    Engine::Color enableTextColor = Engine::Color::white();

    bool IsEnable() const { return _isEnable; }
    void SetIsEnable(bool value);
    int AddListener(std::function<void(bool)> listener) { return _action.AddListener(std::move(listener)); }
    void OnValueChanged();

protected:
    void Awake() override;

private:
    bool _isEnable = false;
    Engine::UI::UIEvent<bool> _action;
};

} // namespace ORVANE::GameUI::Global::Components
