/*
 * Fills the level card from a level's data and puts the current character on both sides. Init
 * turns the chosen difficulty into a column index, reads charter and rating through Column, and
 * hands each character image to InitCharacter. The card's pictures and texts may be unset: each is
 * tested before use and skipped.
 */
#include "ui/transition/TransitionGameplay.h"

#include "data/levels/CharacterConfigData.h"
#include "data/levels/LevelData.h"
#include "data/levels/LevelDataHelper.h"
#include "data/levels/LevelHarder.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "services/global/CharacterSystem.h"
#include "services/language/LanguageManager.h"

namespace ORVANE::GameUI::Global::Transition {
namespace {

using Language::LanguageManager;

void SetText(const Engine::Ref<Engine::UI::Text>& text, const std::string& value) {
    if (text) {
        text->SetText(value);
    }
}

// The entry of a per-difficulty column; "" when the level has none there.
template <class T> const T* Column(const std::vector<T>& values, int index) {
    // Gives a pointer into the vector, or null when the index is out of range, so a caller can
    // tell a lacking entry from a stored one: with three entries, index 1 gives the second and
    // index 4 gives null.
    return index >= 0 && static_cast<size_t>(index) < values.size() ? &values[static_cast<size_t>(index)] : nullptr;
}

} // namespace

void TransitionGameplay::Init(const Data::LevelData& data) {
    const int i = Data::LevelDataHelper::Index(data.UsingLevelHarder);
    if (illustration) {
        illustration->SetSprite(data.UsingIllustration);
    }
    if (officialMark) {
        officialMark->gameObject()->SetActive(data.isOfficial);
    }
    SetText(musicName, data.musicName);
    SetText(composerName, data.composerName);
    SetText(illustratorName, LanguageManager::Translate("basic.illustrator") + ": " + data.illustratorName);
    const std::string* charter = Column(data.charterName, i);
    SetText(charterName, charter != nullptr ? LanguageManager::Translate("basic.charter") + ": " + *charter : "");
    const float* difficulty = Column(data.levelDifficulty, i);
    // Name and rating are joined only when a rating exists; 7.5 in the Parallel column reads
    // "Parallel   7".
    SetText(levelHarder, difficulty != nullptr ? Data::ToString(data.UsingLevelHarder) + "   " +
                                                     Data::LevelDataHelper::GetDifficultyName(*difficulty)
                                               : "");
    InitCharacter(characterL.get());
    InitCharacter(characterR.get());
}

void TransitionGameplay::InitCharacter(Engine::UI::Image* characterImage) {
    if (characterImage == nullptr) {
        return;
    }
    const std::string& id = ORVANE::Global::CharacterSystem::CurrentCharacterId();
    const auto config = ORVANE::Global::CharacterSystem::GetConfigById(id);
    characterImage->SetSprite(ORVANE::Global::CharacterSystem::GetMainTexture(id));
    // Without a config the sprite still changes, but size and position stay as they were.
    if (config) {
        characterImage->rectTransform()->SetSizeDelta(config->CalcScale(3000.0f));
        characterImage->rectTransform()->SetAnchoredPosition(config->positionOffset);
    }
}

} // namespace ORVANE::GameUI::Global::Transition
