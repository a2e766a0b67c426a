#pragma once

#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/ui/UIEvent.h"

namespace Engine::UI {
class Button;
class Text;
} // namespace Engine::UI

namespace ORVANE::GameUI::Global::Components {

// A text between a left and a right button; the buttons run their side's listeners with the text and both buttons,
// and the listeners change the text (the hit-sound choice).
class Selector2B : public Engine::Behaviour {
public:
    using Listener = std::function<void(Engine::UI::Text*, Engine::UI::Button*, Engine::UI::Button*)>;

    Engine::Ref<Engine::UI::Text> targetText;
    Engine::Ref<Engine::UI::Button> leftButton;
    Engine::Ref<Engine::UI::Button> rightButton;

    Engine::UI::Text* TargetText() const { return targetText.get(); }

    int AddLeftListener(Listener listener) { return _leftAction.AddListener(std::move(listener)); }
    void RemoveLeftListener(int id) { _leftAction.RemoveListener(id); }
    void ClearLeftListener() { _leftAction.RemoveAllListeners(); }
    void InvokeLeftListener() { _leftAction.Invoke(targetText.get(), leftButton.get(), rightButton.get()); }
    int AddRightListener(Listener listener) { return _rightAction.AddListener(std::move(listener)); }
    void RemoveRightListener(int id) { _rightAction.RemoveListener(id); }
    void ClearRightListener() { _rightAction.RemoveAllListeners(); }
    void InvokeRightListener() { _rightAction.Invoke(targetText.get(), leftButton.get(), rightButton.get()); }

protected:
    void Awake() override;

private:
    Engine::UI::UIEvent<Engine::UI::Text*, Engine::UI::Button*, Engine::UI::Button*> _leftAction;
    Engine::UI::UIEvent<Engine::UI::Text*, Engine::UI::Button*, Engine::UI::Button*> _rightAction;
};

} // namespace ORVANE::GameUI::Global::Components
