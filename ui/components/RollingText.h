#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace Engine {
class RectTransform;
}
namespace Engine::UI {
class Text;
}

namespace ORVANE::GameUI::Global::Components {

// A marquee: a text wider than its mask scrolls left as two copies, one pass of the text and the gap at a time, with
// a pause after each pass; a text that fits stands still as one copy.
class RollingText : public Engine::Behaviour {
public:
    Engine::Ref<Engine::RectTransform> textMask;
    Engine::Ref<Engine::UI::Text> forwardText;
    Engine::Ref<Engine::UI::Text> deferredText;
    // Smallest text length used.
    float textLength = 0.0f;
    float textSpacing = 200.0f;
    // Units per second.
    float rollingSpeed = 200.0f;
    // Pause after each pass, in units of distance.
    float stayTime = 200.0f;
    bool stayMiddle = false;
    bool playOnAwake = false;

    void SetText(const std::string& text);

    float TextLengthWithSpacing() const { return _textLength + textSpacing; }
    float TextLengthWithAll() const { return TextLengthWithSpacing() + stayTime; }
    bool IsRolling() const { return _isRolling; }
    float RollingPos() const { return _rollingPos; }

protected:
    void Awake() override;
    void Update() override;

private:
    void _ShowStill();

    float _displayLength = 0.0f;
    float _textLength = 0.0f;
    float _startTime = 0.0f;
    float _rollingPos = 0.0f;
    bool _isRolling = false;
};

} // namespace ORVANE::GameUI::Global::Components
