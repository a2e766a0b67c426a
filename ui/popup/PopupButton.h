#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace Engine::UI {
class Button;
class Text;
} // namespace Engine::UI

namespace ORVANE::GameUI::Global::Popup {

// One button of the popup: the button, its caption text and the caption itself (or its language key).
class PopupButton : public Engine::Behaviour {
public:
    Engine::Ref<Engine::UI::Button> button;
    Engine::Ref<Engine::UI::Text> text;
    bool multiLanguage = false;
    std::string textStr;

    Engine::UI::Text* Text() const { return text.get(); }
    Engine::UI::Button* Button() const { return button.get(); }
    // The caption, translated now when it is a language key.
    std::string TextStr() const;
};

} // namespace ORVANE::GameUI::Global::Popup
