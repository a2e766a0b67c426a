/*
 * Switches a set of graphics and texts between an on look and an off look. Clicks and the StateOn
 * and StateOff calls set the flag and then hand that state's entries to one routine, which waits
 * and tweens each entry by itself. The debug calls set a look at once, without waits or tweens.
 */
#include "ui/components/ButtonOnOff.h"

#include "engine/core/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "services/utils/TweenHelper.h"
#include "services/utils/Utility.h"

namespace ORVANE::GameUI::Global::Components {
namespace {

// A zero z scale would make the element's matrix singular (no screen-to-local conversion, no raycasts on it), so
// a look scales x and y only.
Engine::Vector3 ScaleOf(const Engine::Transform* transform, const Engine::Vector2& scale) {
    return {scale.x, scale.y, transform->localScale().z};
}

} // namespace

// May return null when the entry has nothing assigned; both apply routines skip such an entry.
Engine::UI::Graphic* ButtonOnOff::ButtonStateData::Element() const {
    if (IsText()) {
        return text.get();
    }
    return graphic.get();
}

void ButtonOnOff::Awake() {
    // The zero length replaces each entry's changeTime, but its waitTime still runs before the
    // look is applied.
    ApplyState(isOn ? stateOn : stateOff, 0.0f);
    if (targetButton) {
        // The button may outlive this component, so the listener holds a reference that it tests
        // before use.
        Engine::Ref<ButtonOnOff> self(this);
        targetButton->onClick().AddListener([self] {
            if (self) {
                self->OnClick();
            }
        });
    }
}

// With lockingOn, a click cannot switch off a button that is on; lockingOff holds an off one in
// the same way. StateOn and StateOff pass by both locks.
void ButtonOnOff::OnClick() {
    if (isOn) {
        if (!lockingOn) {
            isOn = false;
            // Without a duration, each entry uses its own changeTime.
            ApplyState(stateOff, std::nullopt);
        }
    } else if (!lockingOff) {
        isOn = true;
        ApplyState(stateOn, std::nullopt);
    }
}

void ButtonOnOff::StateOn(std::optional<float> duration) {
    isOn = true;
    ApplyState(stateOn, duration);
}

void ButtonOnOff::StateOff(std::optional<float> duration) {
    isOn = false;
    ApplyState(stateOff, duration);
}

// Shows the look only: isOn keeps its value, so the next click still acts on the real state.
void ButtonOnOff::DebugOn() {
    ApplyNow(stateOn);
}

void ButtonOnOff::DebugOff() {
    ApplyNow(stateOff);
}

void ButtonOnOff::ApplyState(const std::vector<ButtonStateData>& states, std::optional<float> duration) {
    for (const ButtonStateData& entry : states) {
        Engine::UI::Graphic* element = entry.Element();
        if (element == nullptr) {
            continue;
        }
        Engine::Ref<Engine::UI::Graphic> target(element);
        const float length = duration.value_or(entry.changeTime);
        // The entry and the length are copied because the work may run after this call has
        // returned. The element is held by reference and tested again, as it may be destroyed
        // during the wait.
        Utils::Utility::WaitToDo(entry.waitTime, [target, entry, length] {
            Engine::UI::Graphic* g = target.get();
            if (g == nullptr) {
                return;
            }
            Utils::TweenHelper::DoColor(g, entry.color, length).SetEase(entry.animationCurve);
            if (entry.usingScale) {
                Engine::Transform* moved = g->transform();
                Engine::Tweens::To([moved] { return moved->localScale(); },
                                   [moved](const Engine::Vector3& s) { moved->SetLocalScale(s); },
                                   ScaleOf(moved, entry.scale), length)
                    .SetEase(entry.animationCurve)
                    .SetTarget(Engine::Ref<Engine::Object>(g->gameObject()));
            }
            if (entry.IsText()) {
                // The cast holds because Element returns the text for such entries. The string
                // changes at once when the wait ends, while colour and scale ease over the length.
                static_cast<Engine::UI::Text*>(g)->SetText(entry.textStr);
            }
        });
    }
}

void ButtonOnOff::ApplyNow(const std::vector<ButtonStateData>& states) {
    for (const ButtonStateData& entry : states) {
        Engine::UI::Graphic* element = entry.Element();
        if (element == nullptr) {
            continue;
        }
        element->SetColor(entry.color);
        if (entry.usingScale) {
            element->transform()->SetLocalScale(ScaleOf(element->transform(), entry.scale));
        }
        if (entry.IsText()) {
            static_cast<Engine::UI::Text*>(element)->SetText(entry.textStr);
        }
    }
}

} // namespace ORVANE::GameUI::Global::Components
