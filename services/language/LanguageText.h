#pragma once

#include <functional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "services/language/LanguageType.h"

namespace Engine {
class GameObject;
}
namespace Engine::UI {
class Text;
}

namespace ORVANE::Language {

// Puts the translation of `key` into the text on its object when it is set up (adding the text when there is none).
// Texts placed this way do not follow a later language change; they change when their screen is built again. One per
// object: a second one is refused with a warning.
class LanguageText : public Engine::Behaviour {
public:
    std::string key;

    // For UINode::Configure: adds a LanguageText with the key to the built object, set up with the key in place.
    static std::function<void(Engine::GameObject*)> Bind(std::string key);

    // Loads the keywords of `type` (which also makes it the stored language), shows the key's text and logs it.
    void PreviewKey(LanguageType type);

protected:
    void Awake() override;

private:
    void Refresh();

    Engine::Ref<Engine::UI::Text> _text;
};

} // namespace ORVANE::Language
