/*
 * Registers a click listener at creation that picks one of two links and hands it to OpenURL,
 * which reaches Open directly or through a popup's callback. Open rejects blank links and trims
 * the rest, so both routes get the same check.
 */
#include "ui/components/ButtonURL.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/device/Application.h"
#include "engine/ui/Button.h"
#include "services/global/GameManager.h"
#include "services/language/LanguageManager.h"
#include "services/utils/tools/UnicodeText.h"
#include "ui/popup/PopupManager.h"

namespace ORVANE::GameUI::Global::Components {
namespace {

// The text without the white space at its ends.
std::string Trimmed(const std::string& text) {
    using Utils::Tools::UnicodeText;
    // These start values leave begin at or past end when no visible character is found, which
    // gives an empty string.
    size_t begin = text.size();
    size_t end = 0;
    for (size_t pos = 0; pos < text.size();) {
        // Next moves pos past the character it reads, so at is that character's start and pos its
        // end: " ab " gives begin 1 and end 3.
        const size_t at = pos;
        if (!UnicodeText::IsWhiteSpace(UnicodeText::Next(text, pos))) {
            begin = std::min(begin, at);
            end = pos;
        }
    }
    return begin < end ? text.substr(begin, end - begin) : std::string();
}

} // namespace

void ButtonURL::Awake() {
    auto* button = GetComponent<Engine::UI::Button>();
    if (button == nullptr) {
        return;
    }
    Engine::Ref<ButtonURL> self(this);
    button->onClick().AddListener([self] {
        if (!self) {
            return;
        }
        const bool global = self->isMultiply && ORVANE::Global::GameManager::IsInternationalBuild() &&
                            !Utils::Tools::UnicodeText::IsNullOrWhiteSpace(self->targetURLGlobal);
        self->OpenURL(global ? self->targetURLGlobal : self->targetURL);
    });
}

void ButtonURL::OpenURL(const std::string& url) {
    if (!usingPopupWarning) {
        Open(url);
        return;
    }
    // The callback holds its own copy of the link, so it does not depend on the caller's string
    // still existing when it runs.
    Popup::PopupManager::PopupDoubleStatic(Language::LanguageManager::Translate("basic.network.jumptowebsite.warning"),
                                           {}, [url] { Open(url); });
}

void ButtonURL::Open(const std::string& url) {
    if (Utils::Tools::UnicodeText::IsNullOrWhiteSpace(url)) {
        Engine::Debug::LogError("Website is invalid : " + url);
        return;
    }
    Engine::Application::OpenURL(Trimmed(url));
}

} // namespace ORVANE::GameUI::Global::Components
