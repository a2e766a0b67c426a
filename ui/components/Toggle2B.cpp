/*
 * Holds one on/off state and pushes it to the knob, the labels, the warnings and the listeners.
 * Clicks and SetIsEnable both store the state first and then call OnValueChanged, which reads it
 * back. Awake hooks up the click alone, so the visuals keep their scene settings until the first
 * change.
 */
#include "ui/components/Toggle2B.h"

#include "engine/core/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "services/utils/TweenHelper.h"

namespace ORVANE::GameUI::Global::Components {
namespace {

constexpr float kDuration = 0.2f;

} // namespace

void Toggle2B::Awake() {
    if (targetButton) {
        targetButton->onClick().AddListener([this] {
            _isEnable = !_isEnable;
            OnValueChanged();
        });
    }
}

// There is no check for an equal value, so a listener that calls this unconditionally enters
// OnValueChanged again without end.
void Toggle2B::SetIsEnable(bool value) {
    _isEnable = value;
    OnValueChanged();
}

void Toggle2B::OnValueChanged() {
    const bool on = _isEnable;
    if (Engine::UI::Image* knob = selectorImage.get()) {
        Engine::Transform* moved = knob->transform();
        Engine::Tweens::To([moved] { return moved->localPosition().x; },
                           [moved](float x) {
                               // The position is read afresh at each step and just x is replaced,
                               // so y and z keep what other code sets during the slide.
                               Engine::Vector3 p = moved->localPosition();
                               p.x = x;
                               moved->SetLocalPosition(p);
                           },
                           on ? enableX : disableX, kDuration)
            .SetEase(Engine::Ease::OutSine)
            .SetTarget(knob->gameObject());
        Utils::TweenHelper::DoColor(knob, on ? enableColor : disableColor, kDuration).SetEase(Engine::Ease::OutSine);
    }
    if (usingText) {
        // The labels swap colours: when on, the right one gets enableTextColor and the left one
        // disableTextColor; when off, the reverse.
        Utils::TweenHelper::DoColor(leftText.get(), on ? disableTextColor : enableTextColor, kDuration)
            .SetEase(Engine::Ease::OutSine);
        Utils::TweenHelper::DoColor(rightText.get(), on ? enableTextColor : disableTextColor, kDuration)
            .SetEase(Engine::Ease::OutSine);
    }
    if (disableWarning) {
        disableWarning->gameObject()->SetActive(!on);
    }
    if (enableWarning) {
        enableWarning->gameObject()->SetActive(on);
    }
    // Listeners run at once, while the knob and the colours are still moving.
    _action.Invoke(on);
}

} // namespace ORVANE::GameUI::Global::Components
