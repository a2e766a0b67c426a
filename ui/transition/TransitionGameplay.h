#pragma once

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace Engine::UI {
class Image;
class Text;
} // namespace Engine::UI
namespace ORVANE::Data {
struct LevelData;
}

namespace ORVANE::GameUI::Global::Transition {

// The level card of the gameplay transition: the level's illustration, names and difficulty, and the chosen
// character on both sides.
class TransitionGameplay : public Engine::Behaviour {
public:
    Engine::Ref<Engine::UI::Image> illustration;
    Engine::Ref<Engine::UI::Image> officialMark;
    Engine::Ref<Engine::UI::Text> musicName;
    Engine::Ref<Engine::UI::Text> composerName;
    Engine::Ref<Engine::UI::Text> illustratorName;
    Engine::Ref<Engine::UI::Text> charterName;
    Engine::Ref<Engine::UI::Text> levelHarder;
    Engine::Ref<Engine::UI::Image> characterL;
    Engine::Ref<Engine::UI::Image> characterR;

    // Fills the card for the level about to be played; a charter or difficulty the level lacks shows empty text.
    void Init(const Data::LevelData& data);
    // Shows the chosen character at its display size for a height of 3000 and its own offset.
    void InitCharacter(Engine::UI::Image* characterImage);
};

} // namespace ORVANE::GameUI::Global::Transition
