/*
 * Runs scene changes one at a time behind a cover. DoScene records the requested scene in
 * process-wide state and starts Run, which awaits the cover chosen by the type, waits until the
 * covers are down and then starts the waiting request, if there is one. The covers load through
 * StartLoad, which reads the requested name at that moment, so the state and not an argument
 * decides what is loaded. Failures reach Run as exceptions and end in Recover; the level
 * preparation handles its own.
 */
#include "ui/transition/TransitionManager.h"

#include <algorithm>
#include <exception>
#include <stdexcept>

#include "engine/core/AsyncOperation.h"
#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "engine/core/StaticReset.h"
#include "engine/resources/Sprite.h"
#include "engine/scene/SceneManager.h"
#include "engine/tasks/Delay.h"
#include "engine/tasks/Waits.h"
#include "engine/time/Time.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/Animator.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "gameplay/managers/LevelManager.h"
#include "screens/central/CentralPanelManager.h"
#include "services/global/SceneDatabase.h"
#include "services/language/LanguageManager.h"
#include "services/utils/EngineHelper.h"
#include "services/utils/TweenHelper.h"
#include "ui/components/AutoAnchorScale.h"
#include "ui/managers/UISoundManager.h"
#include "ui/popup/PopupManager.h"
#include "ui/transition/TransitionGameplay.h"
#include "ui/transition/TransitionHelper.h"
#include "ui/transition/TransitionTips.h"

namespace ORVANE::GameUI::Global::Transition {
namespace {

using Managers::UISoundManager;
using ORVANE::Global::SceneDatabase;

// Clip length in seconds turned into the whole milliseconds that Engine::Delay takes.
constexpr int kCardMs = static_cast<int>(GlobalUIValues::cardClip * 1000.0f);
constexpr float kCardHold = 2.0f;
// Counted from the load's start, which is also when the fade-in starts: 0.25 s of fading, then at
// least 0.25 s of full colour.
constexpr float kColorHold = 0.5f;
constexpr float kColorFade = 0.25f;

// The level manager's: the song is loaded and the level prepared while the card covers the screen.
Engine::Task<> PrepareLevel() {
    return ORVANE::Gameplay::Managers::LevelManager::PrepareBeforeGame(nullptr);
}

struct TransitionState {
    ORVANE::Global::SceneName sceneName = SceneDatabase::Splash;
    bool firstLoadingEnded = false;
    TransitionManager::Preparation preparation = PrepareLevel;
};

TransitionState& State() {
    static TransitionState& state =
        Engine::StaticReset::MakeState<TransitionState>("ORVANE::GameUI::Global::Transition::TransitionManager");
    return state;
}

// Waits in real time; a negative duration counts as zero, which Loading relies on when a load
// outlasts its minimum time. 0.4 gives 400 ms, -2.0 gives 0.
Engine::Task<> Seconds(float seconds) {
    co_await Engine::Delay(static_cast<int>(std::lround(std::max(seconds, 0.0f) * 1000.0f)),
                           Engine::DelayType::Realtime);
}

std::string ActiveSceneName() {
    return Engine::SceneManager::GetActiveScene().name();
}

} // namespace

const ORVANE::Global::SceneName& TransitionManager::CurrentSceneName() {
    return State().sceneName;
}

bool TransitionManager::FirstLoadingEnded() {
    return State().firstLoadingEnded;
}

void TransitionManager::SetPreparation(Preparation preparation) {
    State().preparation = preparation ? std::move(preparation) : Preparation(PrepareLevel);
}

void TransitionManager::DoScene(const ORVANE::Global::SceneName& sceneName, TransitionType type) {
    TransitionState& state = State();
    // Compared before the state is overwritten. The hub's panels compare equal to Home, so moving
    // between them counts as the same scene.
    const bool same = sceneName == state.sceneName;
    state.sceneName = sceneName;
    if (sceneName == SceneDatabase::Home) {
        Central::CentralPanelManager::SetActivePanel(sceneName, !same);
    }
    // The settings scene alone loads again when it is already the current one.
    if (same && sceneName != SceneDatabase::Settings) {
        return;
    }
    // With no manager there is no cover to show, so the scene loads directly and activates by
    // itself.
    TransitionManager* manager = Instance();
    if (manager == nullptr) {
        Engine::SceneManager::LoadSceneAsync(sceneName.Name);
        return;
    }
    // One slot only: a newer request overwrites the waiting one. The state already holds the new
    // name, so a running cover that has not yet called StartLoad loads this scene instead.
    if (manager->_running) {
        manager->_pending = Request{sceneName, type};
        return;
    }
    manager->Begin(type);
}

void TransitionManager::OnAwake() {
    // A duplicate that is not the singleton leaves its covers alone.
    if (Instance() != this) {
        return;
    }
    for (const auto& group : {loadingGroup, gameplayGroup}) {
        if (group) {
            group->SetAlpha(0.0f);
            TransitionHelper::SetActiveAndInteractable(group.get(), false);
        }
    }
}

void TransitionManager::Begin(TransitionType type) {
    // Set before Run starts, so a DoScene call from here on is queued instead of raising a second
    // cover.
    _running = true;
    Run(Engine::Ref<TransitionManager>(this), type).Forget();
}

// Static with a Ref to the manager, because the manager may be destroyed during an await; self is
// tested before members are used again.
Engine::Task<> TransitionManager::Run(Engine::Ref<TransitionManager> self, TransitionType type) {
    const std::string target = State().sceneName.Name;
    // The catch blocks only record the text; logging and recovery follow below, after self has
    // been tested.
    std::string failure;
    try {
        switch (type) {
        case TransitionType::Gameplay:
            co_await self->Gameplay();
            break;
        case TransitionType::ColorBlack:
            co_await self->Color(Engine::Color(0, 0, 0, 1));
            break;
        case TransitionType::ColorWhite:
            co_await self->Color(Engine::Color(1, 1, 1, 1));
            break;
        case TransitionType::Loading:
        default:
            co_await self->Loading();
            break;
        }
    } catch (const std::exception& e) {
        failure = e.what();
    } catch (...) {
        failure = "an unknown error";
    }
    if (!self) {
        co_return;
    }
    if (!failure.empty()) {
        Engine::Debug::LogError("TransitionManager: the change to \"" + target + "\" failed: " + failure);
        self->Recover();
    }
    // The colour cover fades out after its task ended: the next change waits for every cover to be down.
    while (self && self->AnyCoverShown()) {
        co_await Engine::NextFrame();
    }
    if (!self) {
        co_return;
    }
    // Cleared before the waiting request is looked at, since Begin sets it again for the next run.
    self->_running = false;
    self->_operation.reset();
    // The exchange empties the slot, so a request is started once and not again at the end of its
    // own run.
    if (std::optional<Request> next = std::exchange(self->_pending, std::nullopt)) {
        if (next->sceneName.Name != ActiveSceneName()) {
            // Recover may have put the active scene's name back, and StartLoad reads the state, so
            // the request's name is written again first.
            State().sceneName = next->sceneName;
            self->Begin(next->type);
        }
    }
}

// Keeps the operation in _operation as well, so that Recover can release it if the transition
// fails between here and the activation.
std::shared_ptr<Engine::AsyncOperation> TransitionManager::StartLoad() {
    const std::string name = State().sceneName.Name;
    if (!Engine::SceneManager::IsRegistered(name)) {
        throw std::runtime_error("there is no scene \"" + name + "\"");
    }
    _operation = Engine::SceneManager::LoadSceneAsync(name);
    _operation->SetAllowSceneActivation(false);
    return _operation;
}

// Goes by the active flag and not by alpha. Run loops on this, so each cover's path must end by
// deactivating its object, or no later request starts.
bool TransitionManager::AnyCoverShown() const {
    for (const auto& group : {loadingGroup, gameplayGroup, colorGroup}) {
        if (group && group->gameObject()->activeSelf()) {
            return true;
        }
    }
    return false;
}

void TransitionManager::Recover() {
    for (const auto& group : {loadingGroup, gameplayGroup, colorGroup}) {
        if (group) {
            // The fade is stopped first; a tween still running would raise the alpha again after
            // it is set to 0.
            Engine::TweenEngine::KillTweensOf(group.get());
            group->SetAlpha(0.0f);
            TransitionHelper::SetActiveAndInteractable(group.get(), false);
        }
    }
    // A load that was held goes on, so it blocks no later load; the scene it brings becomes the current one.
    if (_operation && !_operation->isDone()) {
        _operation->SetAllowSceneActivation(true);
        State().sceneName = ORVANE::Global::SceneName(State().sceneName.Name);
        return;
    }
    // Back to the scene that is really active. If the failed name stayed, asking for that scene
    // again would look like the same scene and DoScene would return without loading.
    State().sceneName = ORVANE::Global::SceneName(ActiveSceneName());
}

Engine::Task<> TransitionManager::Loading() {
    Engine::Ref<TransitionManager> self(this);
    TransitionState& state = State();
    if (!loadingBackGroundTex.empty()) {
        // A number is drawn on the first loading too, but picture 0 is shown then; r counts from
        // the second loading on.
        const int r = Engine::Random::Range(0, static_cast<int>(loadingBackGroundTex.size()));
        const std::shared_ptr<Engine::Sprite>& picture =
            loadingBackGroundTex[state.firstLoadingEnded ? static_cast<size_t>(r) : 0];
        loadingBackGround->SetSprite(picture);
        if (picture && picture->texture() && loadingBackGroundScaler) {
            const float w = static_cast<float>(picture->texture()->width());
            const float h = static_cast<float>(picture->texture()->height());
            // Scales the picture to a height of 1080 and keeps its ratio: 2400 by 1000 becomes
            // 2592 by 1080. A height of 0 falls back to a width of 1920.
            const Engine::Vector2 size(h > 0 ? w * 1080.0f / h : 1920.0f, 1080.0f);
            loadingBackGroundScaler->customScreenRatio = size;
            loadingBackGroundScaler->originScale = size;
        }
    }
    // Set only after the picture was chosen, as the choice above depends on it.
    state.firstLoadingEnded = true;
    TransitionHelper::SetInteractable(loadingGroup.get(), true);
    TransitionHelper::SetActive(loadingGroup.get(), true);
    UISoundManager::Play("Loading_In");
    if (loadingTips) {
        loadingTips->Refresh();
    }
    loadingAnim->Play("IN");
    loadingGroup->SetAlpha(1.0f);

    co_await Seconds(loadingTimeIn);
    if (!self) {
        co_return;
    }
    // Read once the cover is in, so a request made during that time changes the target. No await
    // lies between this and StartLoad, so both see the same name.
    const std::string name = State().sceneName.Name;
    const std::shared_ptr<Engine::AsyncOperation> operation = StartLoad();
    float elapsed = 0.0f;
    // While activation is held, 0.9 counts as ready. Elapsed adds up frame times, and the delay of
    // at least 1 ms hands control back between polls.
    while (operation->progress() < 0.9f) {
        const float frame = Engine::Time::deltaTime();
        elapsed += frame;
        co_await Engine::Delay(std::max(1, static_cast<int>(frame * 1000.0f)), Engine::DelayType::Realtime);
        if (!self) {
            co_return;
        }
    }
    // Only the rest of the minimum time is waited: with a duration of 1.0, a load that took 0.3 s
    // waits 0.7 s more, and one that took 3 s waits none.
    co_await Seconds(loadingDuration - elapsed);
    if (!self) {
        co_return;
    }
    // Released before the OUT clip, so the scenes change while the cover is still up.
    operation->SetAllowSceneActivation(true);
    UISoundManager::Play("Loading_Out");
    loadingAnim->Play("OUT");
    co_await Seconds(loadingTimeOut);
    if (!self) {
        co_return;
    }
    loadingGroup->SetAlpha(0.0f);
    TransitionHelper::SetActiveAndInteractable(loadingGroup.get(), false);
    // Checked after the cover is down; the exception makes Run log the failure and bring the state
    // back in line.
    if (!operation->isDone() || ActiveSceneName() != name) {
        throw std::runtime_error("the load ended without the scene");
    }
}

Engine::Task<> TransitionManager::Gameplay() {
    Engine::Ref<TransitionManager> self(this);
    const std::shared_ptr<Data::LevelData>& level = ORVANE::Gameplay::Managers::LevelManager::LevelData();
    if (!level) {
        throw std::runtime_error("there is no level to play");
    }
    // The card is filled before its group is shown, so the previous level's texts do not appear.
    gameplayCtrl->Init(*level);
    gameplayGroup->SetAlpha(0.0f);
    TransitionHelper::SetInteractable(gameplayGroup.get(), true);
    TransitionHelper::SetActive(gameplayGroup.get(), true);
    UISoundManager::Play("Entering_Gameplay_Close");
    gameplayAnim->Play("IN");
    gameplayGroup->SetAlpha(1.0f);
    co_await Engine::Delay(kCardMs, Engine::DelayType::Realtime);
    if (!self) {
        co_return;
    }

    // Caught here and not passed on: Run then sees a normal end and neither logs nor recovers a
    // second time.
    std::string failure;
    try {
        co_await State().preparation();
    } catch (const std::exception& e) {
        failure = e.what();
    } catch (...) {
        failure = "an unknown error";
    }
    if (!self) {
        co_return;
    }
    if (!failure.empty()) {
        // The level panel stays: the card goes down and the player is told.
        Engine::Debug::LogError("TransitionManager: the level could not be prepared: " + failure);
        // No load has been started yet, so this goes straight to making the active scene the
        // current one.
        Recover();
        Popup::PopupManager::PopupSingleStatic(Language::LanguageManager::Translate("transition.preparefailed"), {},
                                               Popup::PopupCustomInfo{.IsWarning = true, .CustomTitle = {}});
        co_return;
    }

    // The hold counts from the end of the preparation, so a slow preparation does not shorten it.
    co_await GotoScene(kCardHold);
    if (!self) {
        co_return;
    }
    UISoundManager::Play("Entering_Gameplay_Open");
    gameplayAnim->Play("OUT");
    co_await Engine::Delay(kCardMs, Engine::DelayType::Realtime);
    if (!self) {
        co_return;
    }
    gameplayGroup->SetAlpha(0.0f);
    TransitionHelper::SetActiveAndInteractable(gameplayGroup.get(), false);
}

Engine::Task<> TransitionManager::Color(Engine::Color color) {
    Engine::Ref<TransitionManager> self(this);
    TransitionHelper::SetInteractable(colorGroup.get(), true);
    TransitionHelper::SetActive(colorGroup.get(), true);
    colorGroup->SetAlpha(0.0f);
    colorImage->SetColor(color);
    Utils::TweenHelper::DoFade(colorGroup.get(), 1.0f, kColorFade).SetEase(Engine::Ease::OutSine);
    co_await GotoScene(kColorHold);
    if (!self) {
        co_return;
    }
    // The fade-out is not awaited here. Run keeps waiting until OnComplete deactivates the group,
    // and the captured Ref covers a manager destroyed in the meantime.
    Utils::TweenHelper::DoFade(colorGroup.get(), 0.0f, kColorFade).SetEase(Engine::Ease::OutSine).OnComplete([self] {
        if (self) {
            TransitionHelper::SetActiveAndInteractable(self->colorGroup.get(), false);
        }
    });
}

Engine::Task<> TransitionManager::GotoScene(float duration) {
    Engine::Ref<TransitionManager> self(this);
    const std::string name = State().sceneName.Name;
    const std::shared_ptr<Engine::AsyncOperation> operation = StartLoad();
    co_await Seconds(duration);
    if (!self) {
        co_return;
    }
    operation->SetAllowSceneActivation(true);
    // Waits out a load slower than the hold. Only locals are used afterwards, so self needs no
    // further test.
    co_await Utils::EngineHelper::ToTask(operation);
    if (ActiveSceneName() != name) {
        throw std::runtime_error("the load ended without the scene");
    }
}

} // namespace ORVANE::GameUI::Global::Transition
