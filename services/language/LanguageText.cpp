/*
 * Fills the text component on an object with the translation of its key: Awake finds that text,
 * Refresh writes into it, and PreviewKey switches language before refreshing.
 */
#include "services/language/LanguageText.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifecycle.h"
#include "engine/ui/Text.h"
#include "services/language/LanguageComponents.h"
#include "services/language/LanguageManager.h"

namespace ORVANE::Language {

std::function<void(Engine::GameObject*)> LanguageText::Bind(std::string key) {
    return [key = std::move(key)](Engine::GameObject* object) {
        // Set up only once the key is in place.
        Engine::ActivationBatch batch;
        object->AddComponent<LanguageText>()->key = key;
    };
}

void LanguageText::Awake() {
    // Returning here leaves _text unset, so a refused duplicate writes nothing.
    if (!Detail::IsFirstOnItsObject(this)) {
        return;
    }
    _text = Detail::RequireGraphic<Engine::UI::Text>(this);
    Refresh();
}

void LanguageText::Refresh() {
    if (_text) {
        _text->SetText(LanguageManager::Translate(key));
    }
}

void LanguageText::PreviewKey(LanguageType type) {
    LanguageManager::LoadKeyword(type);
    // A preview may come before Awake has stored the text, so it is looked up here too.
    if (!_text) {
        _text = Detail::RequireGraphic<Engine::UI::Text>(this);
    }
    Refresh();
    Engine::Debug::Log(_text->text());
}

} // namespace ORVANE::Language
