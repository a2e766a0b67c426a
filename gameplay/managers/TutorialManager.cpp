/*
 * Plays a level's timed captions by the song clock. OnAwake chooses the caption file of the
 * player's language and parses it into the entry list; Update then hands the song time to Step on
 * frames where play is running. Step moves a cursor through the entries in file order, changing
 * the text and fading the canvas group in or out. The cursor, the entry list and the single
 * running tween are the state these methods share, so the list must be filled before Step has
 * anything to show.
 */
#include "gameplay/managers/TutorialManager.h"

#include <array>

#include "data/chart/ChartNumber.h"
#include "engine/core/GameObject.h"
#include "engine/resources/Resources.h"
#include "engine/resources/TextAsset.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Ease.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITheme.h"
#include "gameplay/managers/LevelManager.h"
#include "gameplay/managers/ProgressManager.h"
#include "gameplay/managers/StateManager.h"
#include "services/language/LanguageManager.h"
#include "services/utils/TweenHelper.h"
#include "services/utils/tools/StringHelper.h"
#include "services/utils/tools/UnicodeText.h"

namespace ORVANE::Gameplay::Managers {

namespace {

using Language::LanguageType;

// Seconds by which both ends of a caption's written time span are widened.
constexpr float kLead = 0.15f;
// Length of a fade in seconds. It is shorter than the lead, so a fade-in is complete about 0.05 s
// before the written start time.
constexpr float kFade = 0.1f;

// The languages of the slots, in slot order.
constexpr std::array<LanguageType, 5> kSlotLanguages = {LanguageType::SimChinese, LanguageType::TradChinese,
                                                        LanguageType::English, LanguageType::Japanese,
                                                        LanguageType::Korean};

// Cuts Unicode white space from both ends. The result is a view into the argument, so it must not
// outlive the text passed in. Text that is all white space gives an empty view, because the first
// loop then moves begin to the end.
std::string_view Trim(std::string_view text) {
    using Utils::Tools::UnicodeText;
    size_t begin = 0;
    while (begin < text.size()) {
        size_t next = begin;
        // Next moves the position past the character it reads, so begin advances by whole
        // characters rather than bytes.
        if (!UnicodeText::IsWhiteSpace(UnicodeText::Next(text, next))) {
            break;
        }
        begin = next;
    }
    size_t end = text.size();
    while (end > begin) {
        size_t start = end - 1;
        // Bytes of the form 10xxxxxx continue a UTF-8 character, so this steps back to the
        // character's first byte. The ideographic space E3 80 80, for example, is tested as one
        // character and removed as three bytes.
        while (start > begin && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) {
            --start;
        }
        size_t probe = start;
        if (!UnicodeText::IsWhiteSpace(UnicodeText::Next(text, probe))) {
            break;
        }
        end = start;
    }
    return text.substr(begin, end - begin);
}

} // namespace

// Inside the initialisers the names mean the parameters, not the fields. Times "2" and "5" give a
// caption that runs from 1.85 to 5.15.
TutorialManager::TutorialData::TutorialData(std::string_view text, std::string_view start, std::string_view end)
    : text(Trim(text)), start(Utils::ChartNumber::ParseFloat(start) - kLead),
      end(Utils::ChartNumber::ParseFloat(end) + kLead) {}

bool TutorialManager::IsTutorialLevel(std::string_view identifier) {
    return identifier.starts_with("Tutorial");
}

// The numbers must agree with the order of kSlotLanguages, since they index the list that
// LoadCaptionFiles builds from it. A language without a case of its own uses slot 2, English.
int TutorialManager::LanguageSlot(LanguageType language) {
    switch (language) {
    case LanguageType::SimChinese:
        return 0;
    case LanguageType::TradChinese:
        return 1;
    case LanguageType::Japanese:
        return 3;
    case LanguageType::Korean:
        return 4;
    default:
        return 2;
    }
}

// "Tap:2:5; Hold:6:9" gives two entries. Since ";" and ":" are separators, neither can be part of
// a caption's text; fields after the third are ignored.
std::vector<std::optional<TutorialManager::TutorialData>> TutorialManager::ParseTutorials(std::string_view text) {
    std::vector<std::optional<TutorialData>> result;
    for (const std::string& piece : Utils::Tools::StringHelper::FastSplit(text, ";", false)) {
        if (Utils::Tools::UnicodeText::IsNullOrWhiteSpace(piece)) {
            continue;
        }
        const auto items = Utils::Tools::StringHelper::FastSplit(Trim(piece), ":", false);
        std::optional<TutorialData> entry;
        if (items.size() >= 3) {
            try {
                // A bad time makes the constructor throw. Catching it here limits the damage to
                // this one entry, which stays in the list as an empty place that Step passes over.
                entry.emplace(items[0], items[1], items[2]);
            } catch (const std::exception&) {
                entry.reset();
            }
        }
        result.push_back(std::move(entry));
    }
    return result;
}

std::vector<std::shared_ptr<Engine::TextAsset>> TutorialManager::LoadCaptionFiles() {
    std::vector<std::shared_ptr<Engine::TextAsset>> files;
    for (const LanguageType language : kSlotLanguages) {
        // The result is added even when it is null, otherwise the files of later languages would
        // move to the wrong slot.
        files.push_back(Engine::Resources::Load<Engine::TextAsset>(std::string(kCaptionFolder) +
                                                                   Language::LanguageManager::Abbr(language)));
    }
    return files;
}

Engine::UI::UINode TutorialManager::CaptionBox() {
    using Engine::UI::UINode;
    const auto& theme = Engine::UI::UITheme::Default();
    const float height = theme.touchTarget + 2 * theme.padding;
    // Anchor and pivot are both the top centre, so the negative y offset moves the box down from
    // the top edge. The 0.85 is the panel's own opacity and is separate from the group alpha that
    // Step fades.
    return UINode::Panel("TutorialManager")
        .Anchors({0.5f, 1.0f})
        .Pivot({0.5f, 1.0f})
        // Under the combo and its labels at the top of the head-up display.
        .Position({0.0f, -9 * theme.grid})
        .Size({1200.0f, height})
        .Color({theme.raised.r, theme.raised.g, theme.raised.b, 0.85f})
        .Add(UINode::Label("Caption", {.fontSize = theme.body,
                                       .alignment = Engine::UI::TextAnchor::MiddleCenter,
                                       .lineSpacing = theme.lineHeight})
                 .Stretch(theme.padding, theme.captionPadding, theme.padding, theme.captionPadding)
                 .Color(theme.text))
        .Configure([](Engine::GameObject* object) {
            // The group is added before the manager so that OnAwake can find it on the same
            // object. It neither blocks raycasts nor takes interaction, which keeps the box from
            // catching touches meant for play.
            auto* group = object->AddComponent<Engine::UI::CanvasGroup>();
            group->SetBlocksRaycasts(false);
            group->SetInteractable(false);
            object->AddComponent<TutorialManager>();
        });
}

void TutorialManager::OnAwake() {
    const auto& level = LevelManager::LevelData();
    if (level == nullptr || !IsTutorialLevel(level->identifier)) {
        // The object is gone after this call, so the method must return without touching its
        // components.
        Engine::DestroyImmediate(gameObject());
        return;
    }
    // The box this manager sits on, and the caption files unless the scene gave others.
    target = Engine::Ref<Engine::UI::CanvasGroup>(GetComponent<Engine::UI::CanvasGroup>());
    if (Engine::Transform* caption = transform()->Find("Caption")) {
        tutorial = Engine::Ref<Engine::UI::Text>(caption->gameObject()->GetComponent<Engine::UI::Text>());
    }
    if (advancedTexts.empty()) {
        advancedTexts = LoadCaptionFiles();
    }
    if (target) {
        target->SetAlpha(1.0f);
    }
    // -1 means that no caption has been shown yet: Step begins its search at entry 0 and its
    // fade-out branch stays closed.
    index = -1;
    tutorials.clear();
    const int slot = LanguageSlot(Language::LanguageManager::UsingLanguage());
    // A slot beyond the list or a null file leaves the entry list empty, and Step then does
    // nothing.
    if (slot < static_cast<int>(advancedTexts.size()) && advancedTexts[slot] != nullptr) {
        tutorials = ParseTutorials(advancedTexts[slot]->text());
    }
}

void TutorialManager::Update() {
    if (StateManager::IsPlaying()) {
        Step(ProgressManager::NowTime());
    }
}

void TutorialManager::Step(float nowTime) {
    // The search starts after the shown caption, so an entry is shown at most once. It does not
    // stop at an entry that has yet to start: if a later one has started, that one is taken and
    // those between are passed over for good.
    for (int i = index + 1; i < static_cast<int>(tutorials.size()); ++i) {
        if (tutorials[i].has_value() && tutorials[i]->start < nowTime) {
            if (tutorial) {
                tutorial->SetText(tutorials[i]->text);
            }
            index = i;
            // The old fade is stopped first, so that a fade-out still running cannot work against
            // the new fade-in on the same alpha.
            _tween.Kill();
            _tween = Utils::TweenHelper::DoFade(target.get(), 1.0f, kFade);
            _tween.SetEase(Engine::Ease::InSine);
            return;
        }
    }
    // Reached only when no newer caption started in this frame. With captions 2 to 5 and 5 to 8,
    // the second starts at 4.85, before the first ends at 5.15, so the text changes without a
    // fade-out between them.
    if (index >= 0 && index < static_cast<int>(tutorials.size()) && tutorials[index].has_value() &&
        tutorials[index]->end < nowTime) {
        _tween.Kill();
        _tween = Utils::TweenHelper::DoFade(target.get(), 0.0f, kFade);
        _tween.SetEase(Engine::Ease::OutSine);
    }
}

} // namespace ORVANE::Gameplay::Managers
