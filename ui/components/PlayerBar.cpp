/*
 * Fills the widgets that are both chosen in state and set, from the account, the avatar, the saved
 * results and the numerical data. Awake keeps the first rank in _lastMirrorRank; RefreshMirrorRank
 * compares a newly read rank with it and then makes that rank the next baseline. The level widgets
 * are written in Awake alone.
 */
#include "ui/components/PlayerBar.h"

#include <algorithm>
#include <cmath>

#include "data/levels/NumericalConfigsObject.h"
#include "engine/core/Format.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "online/OrvNetwork.h"
#include "services/global/GameManager.h"
#include "services/global/GlobalNumericalSystem.h"
#include "services/global/GlobalResultSave.h"
#include "services/language/LanguageManager.h"
#include "ui/managers/UserAvatarManager.h"

namespace ORVANE::GameUI::Global::Components {

using ORVANE::Global::GlobalNumericalSystem;
using ORVANE::Global::GlobalResultSave;

float PlayerBar::Floor2Points(float input) {
    const float scaled = input * 100.0f;
    // Outside the int range (and for NaN) the conversion would be undefined; such a value is shown as it is.
    if (!(std::fabs(scaled) < 2147483520.0f)) {
        return input;
    }
    // 12.349 becomes 1234.9, then 1234, then 12.34; -0.019 becomes -0.01.
    return static_cast<float>(static_cast<int>(scaled)) / 100.0f;
}

void PlayerBar::Awake() {
    if (Shows(ComponentState::PlayerName) && playerName) {
        Network::IOrvNetwork* network = Network::OrvNetwork::Current();
        playerName->SetText(network != nullptr ? network->GetAccountName() : std::string());
    }
    if (Shows(ComponentState::Avatar) && avatar) {
        avatar->SetSprite(Managers::UserAvatarManager::GetUsingAvatar());
    }
    // Must come before the rank is read below, so that the baseline is taken from refreshed
    // results.
    if (!GlobalResultSave::IsRefreshed()) {
        GlobalResultSave::RefreshPerformances();
    }
    // The negative start value marks that no rank has been read yet.
    if (_lastMirrorRank < 0.0f) {
        _lastMirrorRank = GlobalResultSave::GetMirrorRank();
    }
    if (Shows(ComponentState::MirrorRank) && mirrorRank) {
        mirrorRank->SetText(Engine::Format("{0:0.00}", Floor2Points(_lastMirrorRank)));
    }
    if (Shows(ComponentState::MirrorRankDelta) && mirrorRankDelta) {
        // Stays empty until RefreshMirrorRank has a change to show.
        mirrorRankDelta->SetText("");
    }
    if (Shows(ComponentState::MirrorLevelText) && mirrorLevelText) {
        mirrorLevelText->SetText(Engine::Format("{0} {1}", Language::LanguageManager::Translate("basic.mirrorlevel"),
                                                static_cast<int>(GlobalNumericalSystem::CurrentMirrorLevel())));
    }
    if (Shows(ComponentState::MirrorLevelSlider) && mirrorLevelSlider) {
        mirrorLevelSlider->SetFillAmount(MirrorLevelProgress());
    }
    if (Shows(ComponentState::CharacterLevelText) && characterLevelText) {
        characterLevelText->SetText("0");
    }
    if (Shows(ComponentState::CharacterLevelSlider) && characterLevelSlider) {
        characterLevelSlider->SetFillAmount(0.0f);
    }
}

float PlayerBar::MirrorLevelProgress() {
    const int exp = GlobalNumericalSystem::CurrentExp();
    const auto [level, over] = GlobalNumericalSystem::GetMirrorLevelAndExpOver(exp);
    const auto configs = ORVANE::Global::GameManager::GlobalNumericalConfigs();
    // An empty table must leave here, since the clamp below needs at least one row.
    if (configs == nullptr || configs->mirrorLevelConfig.empty()) {
        return 0.0f;
    }
    const auto& table = configs->mirrorLevelConfig;
    const auto row = static_cast<size_t>(std::clamp<int>(level, 0, static_cast<int>(table.size()) - 1));
    const int begin = table[row].expBegin;
    // On the last level there is no next row: the progress approaches 1 and never reaches it.
    const int next = row + 1 >= table.size() ? exp + 1 : table[row + 1].expBegin;
    // With rows that begin at 1000 and 1500, an over of 200 gives 200 / 500 = 0.4.
    return std::clamp(static_cast<float>(static_cast<int>(over)) / static_cast<float>(next - begin), 0.0f, 1.0f);
}

void PlayerBar::RefreshMirrorRank() {
    const float rank = GlobalResultSave::GetMirrorRank();
    if (Shows(ComponentState::MirrorRankDelta) && mirrorRankDelta) {
        // Both ranks are truncated before the subtraction, so the delta agrees with the numbers on
        // screen: 12.349 to 12.351 shows as 12.34 to 12.35, a change of +0.01.
        const float delta = Floor2Points(rank) - Floor2Points(_lastMirrorRank);
        // A negative number brings its own sign, the plus has to be added; no change reads +0.00.
        mirrorRankDelta->SetText(delta >= 0.0f ? Engine::Format("+{0:0.00}", delta)
                                               : Engine::Format("{0:0.00}", delta));
    }
    // Replaced only after the delta is worked out, and kept untruncated. This happens even when no
    // rank widget is shown, so a second refresh with the same rank gives a delta of 0.
    _lastMirrorRank = rank;
    if (Shows(ComponentState::MirrorRank) && mirrorRank) {
        mirrorRank->SetText(Engine::Format("{0:0.00}", Floor2Points(rank)));
    }
}

} // namespace ORVANE::GameUI::Global::Components
