#pragma once

#include <map>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/math/Vector3.h"

namespace Engine::UI {
class Text;
}

namespace ORVANE::GameUI::Global::Components {

// Shrinks its text when it is wider than maxLength (Chinese text at 0.85 of the size), fitting again whenever the
// string changes; optionally swaps whole strings for others from SpecialKeys first.
class AutoText : public Engine::Behaviour {
public:
    Engine::Vector3 originalScale = Engine::Vector3::one();
    float maxLength = 0.0f;
    bool enableX = false;
    bool enableY = false;
    bool enableSpecialKeys = false;

    // Fits now.
    void DoUpdate();
    const std::map<std::string, std::string>& SpecialKeys() const { return _specialKeys; }
    void SetSpecialKeys(std::map<std::string, std::string> keys) { _specialKeys = std::move(keys); }

protected:
    void Awake() override;
    void Update() override;

private:
    void _Fit();

    std::map<std::string, std::string> _specialKeys;
    Engine::Ref<Engine::UI::Text> _text;
    std::string _lastText;
};

} // namespace ORVANE::GameUI::Global::Components
