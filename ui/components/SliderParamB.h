#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/math/Vector2.h"
#include "engine/ui/EventData.h"

namespace Engine {
class RectTransform;
}
namespace Engine::UI {
class Slider;
class Text;
} // namespace Engine::UI

namespace ORVANE::GameUI::Global::Components {

// A slider that snaps to a row of marks, each with a label (frame rates, audio buffer sizes): touching or clicking a
// mark chooses it. A touch over something that is not part of this slider (a popup over the page) chooses nothing.
class SliderParamB : public Engine::Behaviour {
public:
    enum class SliderParamMode { FrameRate = 0, DspBuffer = 1 };

    Engine::Ref<Engine::UI::Slider> target;
    std::vector<Engine::Ref<Engine::RectTransform>> paramsList;
    Engine::Ref<Engine::UI::Text> numberText;
    SliderParamMode sliderMode = SliderParamMode::FrameRate;
    // x positions of the first (x) and the last (y) mark.
    Engine::Vector2 paramDistance{0.0f, 0.0f};

    unsigned int CurrentValue() const { return _value; }
    // Chooses mark i: the slider moves to it (position 0 with one mark; nothing happens without marks) and the label
    // shows its text.
    void SetCurrentValue(unsigned int i);
    int AddSlideListener(std::function<void(float)> listener);

    // The label of mark i in a mode ("***" past the table).
    static std::string Label(SliderParamMode mode, unsigned int i);

protected:
    void Awake() override;
    void Update() override;

private:
    bool _Hits(const Engine::Vector2& point, const Engine::RectTransform& mark);

    std::vector<Engine::UI::RaycastResult> _raycasts;
    unsigned int _value = 0;
};

} // namespace ORVANE::GameUI::Global::Components
