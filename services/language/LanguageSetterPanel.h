#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "services/language/LanguageType.h"

namespace Engine::UI {
class Button;
class Text;
} // namespace Engine::UI

namespace ORVANE::Language {

// The full-screen overlay on which the player picks one of the five display languages (first run, and the "other"
// settings page). It is made from the template "Templates/[ Language Setter ]", survives scene loads while open and
// removes itself after a choice; there is no way to close it without choosing. Its title cycles through one prompt
// per language, fading each in and out.
class LanguageSetterPanel : public Engine::Behaviour {
public:
    static constexpr const char* TemplatePath = "Templates/[ Language Setter ]";

    // Opens the overlay (replacing an open one) and remembers the callback that gets the chosen language.
    static void Launch(std::function<void(LanguageType)> afterLaunch);
    // The open overlay, or nullptr.
    static LanguageSetterPanel* Instance();
    // Registers the overlay's template; the app calls it at start.
    static void RegisterTemplate();

    // The cycling title, the time each preset stays (seconds), and the length of the fade at each end of a preset
    // as a fraction of that time.
    Engine::Ref<Engine::UI::Text> titleText;
    float titleDuration = 2.5f;
    float titleTransition = 0.2f;
    std::vector<std::string> titlePresets;
    std::vector<std::pair<LanguageType, Engine::Ref<Engine::UI::Button>>> _languageButtons;

    // Seconds since the overlay appeared.
    float Timer() const { return _timer; }

    // What the title shows `timer` seconds after the overlay appeared: the preset's index and its opacity.
    struct TitleState {
        std::size_t index = 0;
        float alpha = 1;
    };
    // Needs presetCount > 0 and duration and transition above 0.
    static TitleState TitleAt(float timer, std::size_t presetCount, float duration, float transition);

protected:
    void Awake() override;
    void Update() override;

private:
    void Choose(LanguageType language);
    void ShowTitle();

    float _timer = 0;
    bool _titleCycles = true;
};

} // namespace ORVANE::Language
