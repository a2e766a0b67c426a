#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "services/language/LanguageType.h"

namespace Engine::UI {
class Text;
}

namespace ORVANE::GameUI::Global::Transition {

// The tip on the loading cover: the lines of the current language's tip file ("Languages/Tips/" + abbreviation)
// pair up as title and body, and each refresh shows a random tip not yet shown in this cycle. A missing file, or one
// with fewer than two non-empty lines, leaves both texts empty (with one warning per language).
class TransitionTips : public Engine::Behaviour {
public:
    Engine::Ref<Engine::UI::Text> titleText;
    Engine::Ref<Engine::UI::Text> bodyText;
    std::vector<std::string> lines;

    void Refresh();

protected:
    void Awake() override;

private:
    // Reads the tip file when the language changed since the last read.
    void ReadIfLanguageChanged();
    void Refill();

    std::optional<Language::LanguageType> _lastLanguage;
    std::vector<int> _randomList;
    std::set<Language::LanguageType> _warned;
};

} // namespace ORVANE::GameUI::Global::Transition
