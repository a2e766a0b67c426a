/*
 * Hooks a click listener onto the button of the same object at creation; the sound key is read at
 * each click, so a later change of it counts.
 */
#include "ui/components/ButtonSound.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "ui/managers/UISoundManager.h"

namespace ORVANE::GameUI::Global::Components {

void ButtonSound::Awake() {
    auto* button = GetComponent<Engine::UI::Button>();
    if (button == nullptr) {
        return;
    }
    Engine::Ref<ButtonSound> self(this);
    button->onClick().AddListener([self] {
        if (self) {
            Managers::UISoundManager::Play(self->playSoundID);
        }
    });
}

} // namespace ORVANE::GameUI::Global::Components
