#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"

namespace Engine::UI {
class Button;
class Graphic;
class Text;
} // namespace Engine::UI

namespace ORVANE::GameUI::Global::Components {

// A two-state button: a click switches it between on and off (unless the state it is in is locked), and each state
// has a look, a list of graphics and texts that change colour, scale and text, each after its own wait and over its
// own time, eased by its curve. The state is set on the scene object; the look follows it from creation on.
class ButtonOnOff : public Engine::Behaviour {
public:
    // One element of a look.
    class ButtonStateData {
    public:
        enum class Type { Graphic = 0, Text = 1 };

        Type componentType = Type::Graphic;
        Engine::Ref<Engine::UI::Graphic> graphic;
        Engine::Ref<Engine::UI::Text> text;
        // The text shown in this state (Text elements).
        std::string textStr;
        Engine::Color color = Engine::Color::white();
        // Also scales the element, in x and y; its z scale stays as it is.
        bool usingScale = false;
        Engine::Vector2 scale{1.0f, 1.0f};
        // The default length of the change and the wait before it, in seconds.
        float changeTime = 0.0f;
        float waitTime = 0.0f;
        Engine::AnimationCurve animationCurve = Engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);

        bool IsGraphic() const { return componentType == Type::Graphic; }
        bool IsText() const { return componentType == Type::Text; }
        // The element this entry changes: its text or its graphic.
        Engine::UI::Graphic* Element() const;
    };

    Engine::Ref<Engine::UI::Button> targetButton;
    std::vector<ButtonStateData> stateOn;
    std::vector<ButtonStateData> stateOff;
    bool isOn = false;
    // While on (off), a click does not switch it.
    bool lockingOn = false;
    bool lockingOff = false;

    Engine::UI::Button* Target() const { return targetButton.get(); }

    // Switches from code, over `duration` when given, else over each element's changeTime; locks do not apply.
    void StateOn(std::optional<float> duration = std::nullopt);
    void StateOff(std::optional<float> duration = std::nullopt);
    // Shows a look at once, without waits or tweens (a preview; the state does not change).
    void DebugOn();
    void DebugOff();

protected:
    void Awake() override;

private:
    void OnClick();
    static void ApplyState(const std::vector<ButtonStateData>& states, std::optional<float> duration);
    static void ApplyNow(const std::vector<ButtonStateData>& states);
};

} // namespace ORVANE::GameUI::Global::Components
