#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/math/Vector2.h"
#include "engine/ui/UIEvent.h"

namespace Engine::UI {
class Button;
class Slider;
class Text;
} // namespace Engine::UI

namespace ORVANE::GameUI::Global::Components {

// A slider over a value range (valueRange.x at the left end, .y at the right) with the value shown in one of six
// formats, and optional step buttons that add addValue.x (left) or addValue.y (right) to it.
class SliderExtended : public Engine::Behaviour {
public:
    enum class SliderMode { Percent = 0, Int = 1, TwoPoints = 2, Offset = 3, DSP = 4, NoteSpeed = 5 };

    Engine::Ref<Engine::UI::Slider> target;
    Engine::Ref<Engine::UI::Text> numberText;
    SliderMode sliderMode = SliderMode::Percent;
    Engine::Vector2 valueRange{0.0f, 1.0f};
    bool usingButtons = false;
    Engine::Ref<Engine::UI::Button> leftButton;
    Engine::Ref<Engine::UI::Button> rightButton;
    Engine::Vector2 addValue{0.0f, 0.0f};

    // The value at the slider's position, rounded as the mode says (DSP: 32 x 2^n for the exponent n).
    float CurrentValue() const;
    // Moves the slider to the value (clamped to the range); a changed position tells the display and listeners.
    void SetCurrentValue(float value);

    // The display text of a value in a mode.
    static std::string FormatValue(SliderMode mode, float value);
    // The slider position of a value: a range of no width, or a DSP value that is not a positive number, gives 0.
    static float PositionOf(SliderMode mode, Engine::Vector2 range, float value);
    // The value at a position.
    static float ValueAt(SliderMode mode, Engine::Vector2 range, float position);

    int AddSlideListener(std::function<void(float)> listener);
    void RemoveSlideListener(int id);
    // Removes every listener of the slider's value change, the display's own refresh too.
    void ClearSlideListener();
    int AddLeftListener(std::function<void()> listener) { return _leftAction.AddListener(std::move(listener)); }
    void RemoveLeftListener(int id) { _leftAction.RemoveListener(id); }
    void ClearLeftListener() { _leftAction.RemoveAllListeners(); }
    int AddRightListener(std::function<void()> listener) { return _rightAction.AddListener(std::move(listener)); }
    void RemoveRightListener(int id) { _rightAction.RemoveListener(id); }
    void ClearRightListener() { _rightAction.RemoveAllListeners(); }

    // Shows the current value.
    void RefreshDisplay();

protected:
    void Awake() override;

private:
    Engine::UI::UIEvent<> _leftAction;
    Engine::UI::UIEvent<> _rightAction;
};

} // namespace ORVANE::GameUI::Global::Components
