/*
 * Moves the game scene between playing, paused and leaving by means of two flags, and drives the
 * song clock and the pause screen to match. StartGame sets the flags and starts the clock; a
 * double press or an app notice leads to CO_PauseGame, which stops the clock and opens the panel.
 * From there ContinueGame counts down and restarts the clock, while BackGame and RestartGame go
 * through BeginLeaving to a scene load. The waiting steps outlive the call that began them, so
 * they check after each wait what still exists.
 */
#include "gameplay/managers/StateManager.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/device/Screen.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/ScreenCapture.h"
#include "engine/resources/Texture2D.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/SceneManager.h"
#include "engine/tasks/Delay.h"
#include "engine/tasks/Waits.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "engine/video/VideoPlayer.h"
#include "gameplay/managers/LevelManager.h"
#include "gameplay/managers/ProgressManager.h"
#include "services/global/CharacterSystem.h"
#include "services/global/GlobalSettings.h"
#include "services/global/SceneDatabase.h"
#include "services/utils/TweenHelper.h"
#include "ui/blur/TextureBlur.h"
#include "ui/managers/UISoundManager.h"
#include "ui/transition/TransitionManager.h"

namespace ORVANE::Gameplay::Managers {

namespace {

using Engine::Ease;
using Utils::TweenHelper;

const Engine::Color kPressedTint{1, 1, 1, 1};
// An alpha of 150 out of 255, about 0.59, so the button looks dimmer until the first press.
const Engine::Color kIdleTint{1, 1, 1, 150 / 255.0f};
constexpr float kPanelFade = 0.2f;
constexpr float kMusicFade = 0.5f;

// Scales a transform to `scale` on all three axes.
Engine::Tween DoScale(Engine::Transform* transform, float scale, float duration) {
    // A null transform gives an empty tween; ContinueGame can pass null when there is no counter
    // text.
    if (transform == nullptr) {
        return {};
    }
    Engine::Tween tween = Engine::Tweens::To([transform] { return transform->localScale(); },
                                             [transform](const Engine::Vector3& v) { transform->SetLocalScale(v); },
                                             Engine::Vector3(scale, scale, scale), duration);
    tween.SetTarget(Engine::Ref<Engine::Object>(transform));
    return tween;
}

} // namespace

bool StateManager::IsPlaying() {
    const StateManager* instance = Instance();
    return instance != nullptr && instance->_isStart && !instance->_isPaused;
}

Engine::Vector2 StateManager::PauseBackgroundSize(float screenWidth, float screenHeight) {
    // The ratio of the screen's aspect to 16:9; the background grows on one axis and never drops
    // below the reference size. A 2400x1080 screen gives 1.25 and a size of 2400x1080; a 1440x1080
    // screen gives 0.75 and a size of 1920x1440.
    const float aspect = (screenWidth / screenHeight) / (16.0f / 9.0f);
    if (aspect >= 1) {
        return {kReferenceWidth * aspect, kReferenceHeight};
    }
    return {kReferenceWidth, kReferenceHeight / aspect};
}

void StateManager::OnAwake() {
    // Not started and paused together keep IsPlaying false until StartGame, so early presses and
    // app notices are ignored.
    _isStart = false;
    _isPaused = true;
    if (pauseButton) {
        pauseButton->onClick().AddListener([this] { PressPauseButton().Forget(); });
    }
    if (backButton) {
        backButton->onClick().AddListener([this] { BackGame(); });
    }
    if (restartButton) {
        restartButton->onClick().AddListener([this] { RestartGame(); });
    }
    if (continueButton) {
        continueButton->onClick().AddListener([this] { ContinueGame().Forget(); });
    }
    if (pausePanel) {
        pausePanel->SetAlpha(0);
        pausePanel->gameObject()->SetActive(false);
    }
    SetInteractable(false);
    if (pauseCharacter) {
        Global::CharacterSystem::Init(); // once per process; the game's start-up has done it already
        auto picture = Global::CharacterSystem::GetPauseTexture(Global::CharacterSystem::CurrentCharacterId());
        // Without a picture (no character data) the panel shows none rather than a blank square.
        pauseCharacter->SetEnabled(picture != nullptr);
        // The move empties picture, so the null test above has to come first.
        pauseCharacter->SetSprite(std::move(picture));
    }
}

void StateManager::OnDestroy() {
    // Tells a count-down that is still waiting to give up instead of restarting the clock.
    _leaving = true;
}

void StateManager::StartGame() {
    _isStart = true;
    _isPaused = false;
    // The same 3 s set the lead-in and the time the ready animation stays visible, so the
    // animation goes away about when the clock reaches 0.
    ProgressManager::StartTiming(WaitTimeDuration);
    StartRoutine(CO_PlayReadyAnim());
}

Engine::Routine StateManager::CO_PlayReadyAnim() {
    if (!readyAnim) {
        co_return;
    }
    readyAnim->SetFrame(0);
    if (const auto& target = readyAnim->targetTexture()) {
        target->Release();
    }
    readyAnim->gameObject()->SetActive(true);
    readyAnim->Play();
    co_await Engine::WaitForSeconds(WaitTimeDuration);
    // The player may have been destroyed during the wait, so the reference is tested again.
    if (readyAnim) {
        readyAnim->gameObject()->SetActive(false);
    }
}

Engine::Task<> StateManager::PressPauseButton() {
    if (!IsPlaying()) {
        co_return;
    }
    Engine::Ref<StateManager> self(this);
    // A press at 0 ms makes the count 1 and lights the button; one at 300 ms makes it 2 and
    // pauses. If the second comes at 600 ms instead, the first press's timer has already set the
    // count back to 0, so it counts as a first press.
    ++_pressNum;
    if (_pressNum >= 2) {
        if (pauseImage) {
            pauseImage->SetColor(kIdleTint);
        }
        StartRoutine(CO_PauseGame());
    } else if (pauseImage) {
        pauseImage->SetColor(kPressedTint);
    }
    co_await Engine::Delay(kPressWindowMs, Engine::DelayType::Realtime);
    // After the wait this object may be gone; self was taken beforehand so that this can be found
    // out without touching a member.
    if (!self) {
        co_return;
    }
    _pressNum = 0;
    if (pauseImage) {
        pauseImage->SetColor(kIdleTint);
    }
}

std::shared_ptr<Engine::Texture2D> StateManager::BlurredCapture(const std::shared_ptr<Engine::Texture2D>& capture) {
    if (capture == nullptr) {
        return nullptr;
    }
    // Four half steps are queued on the blur, and the result has to be fetched before Dispose. A
    // null capture is passed on as null.
    FrennikBlur::TextureBlur blur(capture, 1, Engine::RenderTextureFormat::ARGBFloat);
    for (int i = 0; i < 4; ++i) {
        blur.StepHalf(2);
    }
    auto result = blur.RenderTextureImmediate();
    blur.Dispose();
    return result;
}

Engine::Routine StateManager::CO_PauseGame() {
    _isStart = true;
    // Play and clock stop before the wait, so the game stands still in the frame that is captured.
    _isPaused = true;
    ProgressManager::StopTiming();
    // The capture needs a fully drawn frame, and it must be taken before the panel is activated
    // below, or the panel would be in its own background.
    co_await Engine::EndOfFrame{};

    std::shared_ptr<Engine::Texture2D> blurred;
    // A capture or blur that throws is logged and leaves blurred null; the pause screen still
    // opens, so the player can always go on or leave.
    Engine::Debug::CatchAndLog([&] { blurred = BlurredCapture(Engine::ScreenCapture::CaptureScreenshotAsTexture()); });
    if (pauseBackGround) {
        const auto size = PauseBackgroundSize(static_cast<float>(Engine::Screen::width()),
                                              static_cast<float>(Engine::Screen::height()));
        pauseBackGround->rectTransform()->SetSizeDelta(size);
        pauseBackGround->SetTexture(blurred);
    }
    if (pausePanel) {
        pausePanel->gameObject()->SetActive(true);
        pausePanel->SetAlpha(0);
        TweenHelper::DoFade(pausePanel.get(), 1, kPanelFade).SetEase(Ease::OutSine);
    }
    OpenPausePenal();
    GameUI::Global::Managers::UISoundManager::Play("Gameplay_Pause");
    SetInteractable(true);
    if (loopSource) {
        loopSource->SetTime(0);
        loopSource->SetVolume(0);
        loopSource->Play();
        TweenHelper::DoVolume(loopSource.get(), Global::GlobalSettings::CurrentSettings().MusicVolume, kMusicFade);
    }
}

void StateManager::OpenPausePenal() {
    if (pauseMask) {
        Engine::RectTransform* mask = pauseMask.get();
        // The start values are written outright, so the opening begins from the same height, place
        // and alpha whatever it finds. The mask then grows from 200 to 420 while the picture
        // slides from x 0 to -185 and fades in.
        mask->SetSizeDelta({mask->sizeDelta().x, 200});
        TweenHelper::DoSize(mask, {mask->sizeDelta().x, 420}, 0.1f).SetEase(Ease::OutSine);
    }
    if (pauseCharacter) {
        Engine::Color color = pauseCharacter->color();
        color.a = 0;
        pauseCharacter->SetColor(color);
        TweenHelper::DoFade(pauseCharacter.get(), 1, 0.3f).SetEase(Ease::OutSine);
        Engine::RectTransform* rect = pauseCharacter->rectTransform();
        rect->SetAnchoredPosition({0, rect->anchoredPosition().y});
        TweenHelper::DoAnchorPos(rect, {-185, rect->anchoredPosition().y}, 0.2f).SetEase(Ease::OutSine);
    }
}

void StateManager::ClosePausePenal() {
    if (pauseMask) {
        Engine::RectTransform* mask = pauseMask.get();
        // Runs the opening backwards from the current values, without setting a start, so closing
        // part-way through does not jump.
        TweenHelper::DoSize(mask, {mask->sizeDelta().x, 200}, 0.1f).SetEase(Ease::OutSine);
    }
    if (pauseCharacter) {
        TweenHelper::DoFade(pauseCharacter.get(), 0, 0.3f).SetEase(Ease::OutSine);
        Engine::RectTransform* rect = pauseCharacter->rectTransform();
        TweenHelper::DoAnchorPos(rect, {0, rect->anchoredPosition().y}, 0.2f).SetEase(Ease::OutSine);
    }
}

void StateManager::BeginLeaving() {
    ClosePausePenal();
    // With _isStart false IsPlaying is false, so an app notice cannot open the pause screen again
    // while the scene is on its way out. _leaving does the same for a waiting count-down, which
    // would otherwise set the flags back.
    _isStart = false;
    _isPaused = false;
    _leaving = true;
    SetInteractable(false);
    if (loopSource) {
        TweenHelper::DoVolume(loopSource.get(), 0, kMusicFade);
    }
}

void StateManager::BackGame() {
    BeginLeaving();
    GameUI::Global::Transition::TransitionManager::DoScene(LevelManager::SceneToGo(),
                                                           GameUI::Global::Transition::TransitionType::Loading);
}

void StateManager::RestartGame() {
    if (Engine::Transform* level = LevelManager::LevelBaseTransform()) {
        level->gameObject()->SetActive(false);
    }
    BeginLeaving();
    // Captures nothing, so it can run at the end of the fade whatever has become of this object.
    // Without a panel there is no fade to wait for and the scene loads at once.
    auto reload = [] { Engine::SceneManager::LoadScene(Global::SceneDatabase::Gameplay.Name); };
    if (pausePanel) {
        TweenHelper::DoFade(pausePanel.get(), 0, kPanelFade).SetEase(Ease::OutSine).OnComplete(reload);
    } else {
        reload();
    }
}

Engine::Task<> StateManager::ContinueGame() {
    Engine::Ref<StateManager> self(this);
    // Input goes off first, so a second press on the panel cannot start another count-down beside
    // this one.
    SetInteractable(false);
    if (loopSource) {
        // The callback holds its own reference rather than this, as the fade may end after the
        // manager is gone; the panel's fade below does likewise.
        Engine::Ref<Engine::AudioSource> source = loopSource;
        TweenHelper::DoVolume(loopSource.get(), 0, 3.0f).OnComplete([source] {
            if (source) {
                source->Stop();
            }
        });
    }
    ClosePausePenal();
    if (pausePanel) {
        Engine::Ref<Engine::UI::CanvasGroup> panel = pausePanel;
        TweenHelper::DoFade(pausePanel.get(), 0, kPanelFade).SetEase(Ease::OutSine).OnComplete([panel] {
            if (panel) {
                panel->gameObject()->SetActive(false);
            }
        });
    }
    Engine::Transform* counter = counterText ? counterText->transform() : nullptr;
    if (counter != nullptr) {
        counter->SetLocalScale({0, 0, 0});
        counterText->gameObject()->SetActive(true);
    }
    const struct Step {
        float scale;
        const char* text;
    } steps[] = {{1.5f, "3"}, {1.25f, "2"}, {1.0f, "1"}, {0.0f, ""}};
    // Step 0 shows "3" at once and each later step waits 1000 ms: "2" at 1 s, "1" at 2 s, and the
    // empty text at 3 s, when play resumes. Throughout, _isPaused stays true, so IsPlaying is
    // false and an app notice starts no second pause.
    for (int i = 0; i < 4; ++i) {
        if (i > 0) {
            co_await Engine::Delay(kCountdownStepMs, Engine::DelayType::Realtime);
            // Back, restart or the scene's end came first: play does not resume.
            if (!self || _leaving) {
                co_return;
            }
            // A plain pointer from before the wait could be dangling, so it is fetched afresh from
            // the reference.
            counter = counterText ? counterText->transform() : nullptr;
        }
        DoScale(counter, steps[i].scale, 0.2f).SetEase(Ease::OutSine);
        if (counterText) {
            counterText->SetText(steps[i].text);
        }
        GameUI::Global::Managers::UISoundManager::Play("Gameplay_Countdown");
    }
    if (counterText) {
        counterText->gameObject()->SetActive(false);
    }
    _isStart = true;
    _isPaused = false;
    ProgressManager::ContinueTiming();
}

void StateManager::OnApplicationFocus(bool /*hasFocus*/) {
    NoticePause();
}

void StateManager::OnApplicationPause(bool /*paused*/) {
    NoticePause();
}

void StateManager::NoticePause() {
    // Once the song is over the game-over wait runs towards the result screen: a notice then opens no pause screen.
    const LevelManager* level = LevelManager::Instance();
    if (level != nullptr && level->GameOvered()) {
        return;
    }
    // Gaining and losing focus both arrive here, often in pairs; once the game is paused the test
    // fails and the later notice changes nothing.
    if (IsPlaying()) {
        StartRoutine(CO_PauseGame());
    }
}

void StateManager::SetInteractable(bool interactable) {
    if (pausePanel) {
        // Both settings change together, so a closed panel neither reacts to input nor catches
        // touches meant for what lies behind it.
        pausePanel->SetInteractable(interactable);
        pausePanel->SetBlocksRaycasts(interactable);
    }
}

} // namespace ORVANE::Gameplay::Managers
