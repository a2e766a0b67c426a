#pragma once

#include <string>

#include "engine/core/Behaviour.h"

namespace ORVANE::GameUI::Global::Components {

// Plays a UI sound when the button on its object is clicked.
class ButtonSound : public Engine::Behaviour {
public:
    // The UI sound key (the resource "Sounds/" + key).
    std::string playSoundID;

protected:
    void Awake() override;
};

} // namespace ORVANE::GameUI::Global::Components
