/*
 * Resolves a popup button's caption on each call, so a later language change is picked up.
 */
#include "ui/popup/PopupButton.h"

#include "services/language/LanguageManager.h"

namespace ORVANE::GameUI::Global::Popup {

std::string PopupButton::TextStr() const {
    return multiLanguage ? Language::LanguageManager::Translate(textStr) : textStr;
}

} // namespace ORVANE::GameUI::Global::Popup
