#pragma once

#include <string>

#include "engine/core/Behaviour.h"

namespace ORVANE::GameUI::Global::Components {

// Opens a web page when the button on its object is clicked: the international link in the international edition
// when it has one, else the link; optionally after the player confirmed leaving the game in a popup.
class ButtonURL : public Engine::Behaviour {
public:
    // The link has an international variant.
    bool isMultiply = false;
    std::string targetURL;
    std::string targetURLGlobal;
    // Asks before leaving the game.
    bool usingPopupWarning = false;

    // Opens the link in the browser (after the confirmation when usingPopupWarning is set). A blank link is logged
    // as an error and opens nothing.
    void OpenURL(const std::string& url);

protected:
    void Awake() override;

private:
    static void Open(const std::string& url);
};

} // namespace ORVANE::GameUI::Global::Components
