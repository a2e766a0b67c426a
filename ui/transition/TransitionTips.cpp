#include "ui/transition/TransitionTips.h"

#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "engine/resources/Resources.h"
#include "engine/resources/TextAsset.h"
#include "engine/ui/Text.h"
#include "services/language/LanguageManager.h"
#include "services/utils/tools/StringHelper.h"
#include "services/utils/tools/UnicodeText.h"

namespace ORVANE::GameUI::Global::Transition {
namespace {

using Language::LanguageManager;
using Utils::Tools::StringHelper;

void Show(const Engine::Ref<Engine::UI::Text>& text, const std::string& line) {
    if (text) {
        // A tip takes one line of the file, so its line breaks are written there as a backslash
        // and an n.
        text->SetText(StringHelper::FastReplace(line, "\\n", "\n"));
    }
}

} // namespace

void TransitionTips::Awake() {
    ReadIfLanguageChanged();
}

void TransitionTips::ReadIfLanguageChanged() {
    const Language::LanguageType language = LanguageManager::UsingLanguage();
    // _lastLanguage is empty at first, so the first call reads the file.
    if (_lastLanguage == language) {
        return;
    }
    _lastLanguage = language;
    const std::string path = "Languages/Tips/" + LanguageManager::Abbr(language);
    lines.clear();
    if (const auto asset = Engine::Resources::Load<Engine::TextAsset>(path)) {
        for (std::string& line : StringHelper::FastSplit(asset->text(), "\n", true)) {
            // The split keeps a blank last piece; the tips never show one.
            if (!Utils::Tools::UnicodeText::IsNullOrWhiteSpace(line)) {
                // Strips the carriage return that Windows line ends leave after a split at the
                // newline.
                if (line.ends_with('\r')) {
                    line.pop_back();
                }
                lines.push_back(std::move(line));
            }
        }
        Engine::Resources::UnloadAsset(asset.get());
    }
    // The insert runs only when tips are lacking, and succeeds once per language.
    if (lines.size() < 2 && _warned.insert(language).second) {
        Engine::Debug::LogWarning("TransitionTips: the tip file \"" + path +
                                  "\" is missing or holds no tip (a title and a body line); the tips stay empty.");
    }
    _randomList.clear();
    Refill();
}

void TransitionTips::Refill() {
    _randomList.clear();
    // An odd last line has no body and is left out: 7 lines give pairs 0 to 2.
    for (int k = 0; k < static_cast<int>(lines.size() / 2); ++k) {
        _randomList.push_back(k);
    }
}

void TransitionTips::Refresh() {
    ReadIfLanguageChanged();
    if (_randomList.empty()) {
        Refill();
    }
    // Still empty after a refill means there are no pairs at all.
    if (_randomList.empty()) {
        Show(titleText, "");
        Show(bodyText, "");
        return;
    }
    const int pick = Engine::Random::Range(0, static_cast<int>(_randomList.size()));
    const int k = _randomList[static_cast<size_t>(pick)];
    _randomList.erase(_randomList.begin() + pick);
    Show(titleText, lines[static_cast<size_t>(2 * k)]);
    Show(bodyText, lines[static_cast<size_t>(2 * k + 1)]);
}

} // namespace ORVANE::GameUI::Global::Transition
