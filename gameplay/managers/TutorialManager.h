#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UINode.h"
#include "services/language/LanguageType.h"
#include "services/utils/singleton/ComponentSingleton.h"

namespace Engine {
class TextAsset;
}
namespace Engine::UI {
class CanvasGroup;
class Text;
} // namespace Engine::UI

namespace ORVANE::Gameplay::Managers {

// Timed captions over the game scene of a tutorial level (one whose identifier begins with "Tutorial"); on any
// other level the manager removes its object at set-up. The captions come from the text resource of the player's
// language: entries "text:start:end" separated by ";", times in seconds on the song clock. Each caption is shown
// 0.15 s before its start and hidden 0.15 s after its end; captions advance strictly forward, one per frame.
class TutorialManager : public Utils::Singleton::ComponentSingleton<TutorialManager> {
public:
    struct TutorialData {
        // The text trimmed, the start parsed minus 0.15 s, the end plus 0.15 s; throws on a time that is no number.
        TutorialData(std::string_view text, std::string_view start, std::string_view end);
        std::string text;
        float start = 0;
        float end = 0;
    };

    // The caption files, "Languages/Tutorial/<abbreviation>".
    static constexpr std::string_view kCaptionFolder = "Languages/Tutorial/";

    // The caption box: a canvas group that fades, with the caption text.
    Engine::Ref<Engine::UI::CanvasGroup> target;
    Engine::Ref<Engine::UI::Text> tutorial;
    std::vector<std::shared_ptr<Engine::TextAsset>> introductionTexts;
    // One caption file per language slot (LanguageSlot); a missing one is null.
    std::vector<std::shared_ptr<Engine::TextAsset>> advancedTexts;
    // The entries in file order; a malformed one is empty.
    std::vector<std::optional<TutorialData>> tutorials;
    int index = -1;

    static bool IsTutorialLevel(std::string_view identifier);
    // The slot of advancedTexts read for a language.
    static int LanguageSlot(Language::LanguageType language);
    // The entries of a caption file: blank pieces dropped, malformed ones empty.
    static std::vector<std::optional<TutorialData>> ParseTutorials(std::string_view text);
    // The caption files of every slot, loaded from the content.
    static std::vector<std::shared_ptr<Engine::TextAsset>> LoadCaptionFiles();

    // The caption box near the top of the game scene's head-up display, with this manager on it.
    static Engine::UI::UINode CaptionBox();

    // One frame of play at song time `nowTime`: the next started caption is shown, or the shown one fades out once
    // it has ended. Runs only while play is running.
    void Step(float nowTime);

protected:
    void OnAwake() override;
    void Update() override;

private:
    Engine::Tween _tween;
};

} // namespace ORVANE::Gameplay::Managers
