/*
 * Builds and runs the language choice overlay. RegisterTemplate must come before Launch, which
 * loads the template by its path, instantiates it and stores the panel and callback in shared
 * state. Awake connects the buttons, and Update advances the title from a running timer. A click
 * leads to Choose, which stores the language, loads its keywords, runs the callback and then
 * removes the overlay.
 */
#include "services/language/LanguageSetterPanel.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/StaticReset.h"
#include "engine/core/Template.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UINode.h"
#include "engine/ui/UITheme.h"
#include "services/language/LanguageManager.h"

namespace ORVANE::Language {
namespace {

// Only one overlay is tracked at a time, so its callback is kept beside the reference rather than
// in the panel.
struct Statics {
    Engine::Ref<LanguageSetterPanel> instance;
    std::function<void(LanguageType)> afterLaunch;
};

Statics& State() {
    static Statics& state = Engine::StaticReset::MakeState<Statics>("ORVANE::Language::LanguageSetterPanel");
    return state;
}

// Each language's button, with its name in its own script, and the prompt in that language.
struct Choice {
    LanguageType language;
    // Names the button's object and also ends the path BuildOverlay searches for it, so it must be
    // unique among the choices.
    const char* object;
    const char* caption;
    const char* prompt;
};

// The order here sets both the rows from top to bottom and the order of the title's prompts.
constexpr Choice kChoices[] = {
    {LanguageType::SimChinese, "SimChinese", "简体中文", "请选择语言"},
    {LanguageType::TradChinese, "TradChinese", "繁體中文", "請選擇語言"},
    {LanguageType::English, "English", "English", "Choose your language"},
    {LanguageType::Japanese, "Japanese", "日本語", "言語を選んでください"},
    {LanguageType::Korean, "Korean", "한국어", "언어를 선택하세요"},
};

// Above every screen and popup.
constexpr int kSortingOrder = 30000;

Engine::GameObject* BuildOverlay(Engine::Transform* parent) {
    using Engine::UI::UINode;
    const Engine::UI::UITheme& theme = Engine::UI::UITheme::Default();
    constexpr float kButtonWidth = 576;
    const float rowHeight = theme.touchTarget;
    const float rowStep = rowHeight + theme.grid;

    // Five steps include a gap after the last row, which is taken off again. With a row height of
    // 96 and a grid of 8, the step is 104 and the height 5 * 104 - 8 = 512.
    UINode buttons = UINode::Empty("Buttons")
                         .Anchors({0.5f, 0.5f})
                         .Position({0, -96})
                         .Size({kButtonWidth, rowStep * 5 - theme.grid});
    // The count of five here and in the height above must match kChoices. The lookup loop further
    // down visits each entry, so an entry without a button would not be found there.
    for (int i = 0; i < 5; ++i) {
        const Choice& choice = kChoices[i];
        buttons.Add(UINode::Button(choice.object, {.caption = choice.caption, .fontSize = theme.heading})
                        .Anchors({0.5f, 1.0f})
                        .Pivot({0.5f, 1.0f})
                        .Position({0, -rowStep * static_cast<float>(i)})
                        .Size({kButtonWidth, rowHeight}));
    }
    UINode canvas =
        UINode::Canvas("LanguageSetterPanel", kSortingOrder)
            .Add(UINode::Image("Background", {.raycastTarget = true}).Stretch().Color(theme.background),
                 UINode::Label("Title", {.fontSize = theme.title, .alignment = Engine::UI::TextAnchor::MiddleCenter})
                     .Anchors({0.5f, 1.0f})
                     .Pivot({0.5f, 1.0f})
                     .Position({0, -144})
                     .Size({1680, 192}),
                 std::move(buttons));
    Engine::GameObject* root = canvas.Build(parent);
    // Awake reads the button list and the presets filled below, so they must be complete before it
    // runs. With empty lists no button would react and the title would not cycle.
    auto* panel = root->AddComponent<LanguageSetterPanel>();
    panel->titleText = root->transform()->Find("Title")->gameObject()->GetComponent<Engine::UI::Text>();
    for (const Choice& choice : kChoices) {
        panel->titlePresets.emplace_back(choice.prompt);
        auto* button = root->transform()
                           ->Find(std::string("Buttons/") + choice.object)
                           ->gameObject()
                           ->GetComponent<Engine::UI::Button>();
        panel->_languageButtons.emplace_back(choice.language, button);
    }
    return root;
}

} // namespace

void LanguageSetterPanel::RegisterTemplate() {
    Engine::Resources::RegisterTemplate(TemplatePath, Engine::Template(BuildOverlay));
}

LanguageSetterPanel* LanguageSetterPanel::Instance() {
    return State().instance.get();
}

void LanguageSetterPanel::Launch(std::function<void(LanguageType)> afterLaunch) {
    Statics& state = State();
    if (LanguageSetterPanel* open = state.instance.get()) {
        Engine::Debug::Log("LanguageSetterPanel should be instanced.");
        Engine::Destroy(open->gameObject());
        // Cleared at once, so that Instance does not return the panel being removed while the new
        // one is set up.
        state.instance.Reset();
    }
    Engine::Template overlay = Engine::Resources::LoadTemplate(TemplatePath);
    Engine::GameObject* root = Engine::Instantiate(overlay);
    Engine::DontDestroyOnLoad(root);
    state.instance = root->GetComponent<LanguageSetterPanel>();
    // Overwrites the callback of a replaced overlay, which is dropped without being called.
    state.afterLaunch = std::move(afterLaunch);
}

void LanguageSetterPanel::Awake() {
    for (const auto& [language, button] : _languageButtons) {
        if (!button) {
            continue;
        }
        // The listener holds a checked reference instead of a bare this, so a click that arrives
        // after the panel is gone does nothing.
        Engine::Ref<LanguageSetterPanel> self(this);
        const LanguageType chosen = language;
        button->onClick().AddListener([self, chosen] {
            if (self) {
                self->Choose(chosen);
            }
        });
    }
    // TitleAt divides by both times and needs at least one preset. This is tested only once, so
    // these public fields must stay valid after Awake.
    _titleCycles = !titlePresets.empty() && titleDuration > 0 && titleTransition > 0;
    if (!_titleCycles) {
        Engine::Debug::LogError("LanguageSetterPanel needs at least one title preset and a title duration and "
                                "transition above 0; the title stays on its first preset.");
    }
    // Sets the title before the first Update. When it cycles, the timer is 0 and the first prompt
    // starts fully transparent.
    ShowTitle();
}

void LanguageSetterPanel::Update() {
    _timer += Engine::Time::deltaTime();
    ShowTitle();
}

void LanguageSetterPanel::ShowTitle() {
    if (!titleText) {
        return;
    }
    // Without cycling, the title is made fully opaque so that it stays readable, and TitleAt is
    // never reached.
    if (!_titleCycles) {
        if (!titlePresets.empty()) {
            titleText->SetText(titlePresets.front());
        }
        Engine::Color color = titleText->color();
        color.a = 1;
        titleText->SetColor(color);
        return;
    }
    const TitleState state = TitleAt(_timer, titlePresets.size(), titleDuration, titleTransition);
    titleText->SetText(titlePresets[state.index]);
    Engine::Color color = titleText->color();
    color.a = state.alpha;
    titleText->SetColor(color);
}

LanguageSetterPanel::TitleState LanguageSetterPanel::TitleAt(float timer, std::size_t presetCount, float duration,
                                                             float transition) {
    const double count = static_cast<double>(presetCount);
    // The whole part picks the preset and the fraction is the progress through it, wrapping after
    // the last one. With 5 presets of 2.5 seconds, 2.75 seconds gives 1.1, so preset 1 is a tenth
    // through; 12.5 seconds gives 0 again.
    const double a = std::fmod(static_cast<double>(timer) / duration, count);
    const double whole = std::floor(a);
    const double f = a - whole;
    double alpha = 1;
    // With a transition of 0.2, a fraction of 0.1 gives opacity 0.5 on the way in and 0.95 gives
    // 0.25 on the way out. Between the two fades it stays 1.
    if (f < transition) {
        alpha = f / transition;
    } else if (f > 1 - transition) {
        alpha = (1 - f) / transition;
    }
    // With no presets the unsigned subtraction would wrap to a huge index, hence the need for at
    // least one.
    return {std::min(static_cast<std::size_t>(whole), presetCount - 1), static_cast<float>(alpha)};
}

void LanguageSetterPanel::Choose(LanguageType language) {
    // Disabled before anything else, so a second click cannot make another choice while this one
    // is handled.
    for (const auto& entry : _languageButtons) {
        if (entry.second) {
            entry.second->SetInteractable(false);
        }
    }
    LanguageManager::SetUsingLanguage(language);
    // Loads the language stored just above, so the callback already finds the new texts in place.
    LanguageManager::LoadKeyword();
    // Copied: the callback may launch a new overlay, which replaces the remembered one.
    const std::function<void(LanguageType)> afterLaunch = State().afterLaunch;
    if (afterLaunch) {
        afterLaunch(language);
    }
    Engine::Destroy(gameObject());
    // A relaunch from the callback made another overlay the instance: that one stays.
    if (State().instance.get() == this) {
        State().instance.Reset();
    }
}

} // namespace ORVANE::Language
