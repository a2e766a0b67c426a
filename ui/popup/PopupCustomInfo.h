#pragma once

#include <string>

namespace ORVANE::GameUI::Global::Popup {

// The title of a popup: without a custom title the tips title, or the warning title for a warning; a custom title
// is shown as it is, or translated when it is a language key. The default value gives the title of "basic.tips".
struct PopupCustomInfo {
    bool IsWarning = false;
    bool UsingCustomTitle = false;
    bool UsingMultiLanguage = false;
    std::string CustomTitle;
};

} // namespace ORVANE::GameUI::Global::Popup
