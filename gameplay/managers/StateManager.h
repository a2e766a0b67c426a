#pragma once

#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Vector2.h"
#include "engine/tasks/Routine.h"
#include "engine/tasks/Task.h"
#include "services/utils/singleton/ComponentSingleton.h"

namespace Engine {
class AudioSource;
class RectTransform;
class Texture2D;
class VideoPlayer;
namespace UI {
class Button;
class CanvasGroup;
class Image;
class RawImage;
class Text;
} // namespace UI
} // namespace Engine

namespace ORVANE::Gameplay::Managers {

// The play state of the game scene: not started, playing, paused (the pause screen or its count-down), leaving.
// The judgement, the tempo pulse and the tutorial captions run only while IsPlaying is true.
//
// The pause button takes two presses within 500 ms of real time; a focus or pause notice of the app pauses a
// running game in either direction. The pause screen shows the frozen frame blurred, the character's pause picture
// and looping music; back leaves for the level's return scene, restart reloads the game scene with the music kept,
// continue counts "3", "2", "1" down and runs the song clock on from where it stopped.
class StateManager : public Utils::Singleton::ComponentSingleton<StateManager> {
public:
    static constexpr float WaitTimeDuration = 3.0f;
    static constexpr int kPressWindowMs = 500;
    static constexpr int kCountdownStepMs = 1000;
    // The reference canvas the pause background is sized for.
    static constexpr float kReferenceWidth = 1920.0f;
    static constexpr float kReferenceHeight = 1080.0f;

    // A live state manager exists, play has started and is not paused.
    static bool IsPlaying();

    bool IsStart() const { return _isStart; }
    bool IsPaused() const { return _isPaused; }
    int PressNum() const { return _pressNum; }

    // Scene references.
    Engine::Ref<Engine::VideoPlayer> readyAnim;
    Engine::Ref<Engine::UI::Button> pauseButton;
    Engine::Ref<Engine::UI::Button> backButton;
    Engine::Ref<Engine::UI::Button> restartButton;
    Engine::Ref<Engine::UI::Button> continueButton;
    Engine::Ref<Engine::UI::CanvasGroup> pausePanel;
    Engine::Ref<Engine::RectTransform> pauseMask;
    Engine::Ref<Engine::UI::Image> pauseImage;
    Engine::Ref<Engine::UI::Image> pauseCharacter;
    Engine::Ref<Engine::UI::RawImage> pauseBackGround;
    Engine::Ref<Engine::AudioSource> loopSource;
    Engine::Ref<Engine::UI::Text> counterText;

    // The size of the pause background for a screen of the given aspect on the reference canvas.
    static Engine::Vector2 PauseBackgroundSize(float screenWidth, float screenHeight);

    // Starts play: the song clock runs from -3 s while the ready animation plays.
    void StartGame();
    // Fire and forget: the second press within 500 ms pauses.
    Engine::Task<> PressPauseButton();
    void OpenPausePenal();
    void ClosePausePenal();
    void BackGame();
    void RestartGame();
    // Fire and forget: the count-down, then play goes on.
    Engine::Task<> ContinueGame();

protected:
    void OnAwake() override;
    void OnDestroy() override;
    void OnApplicationFocus(bool hasFocus) override;
    void OnApplicationPause(bool paused) override;

private:
    Engine::Routine CO_PlayReadyAnim();
    Engine::Routine CO_PauseGame();
    // Blurs the frozen frame; with the null device the capture is a plain texture of the screen's size.
    static std::shared_ptr<Engine::Texture2D> BlurredCapture(const std::shared_ptr<Engine::Texture2D>& capture);
    void SetInteractable(bool interactable);
    // Closes the pause panel, stops play and input, fades the pause music: the shared start of back and restart.
    void BeginLeaving();
    void NoticePause();

    bool _isStart = false;
    bool _isPaused = true;
    int _pressNum = 0;
    // Set when the scene is being left (back, restart) or destroyed: a running count-down does not resume play.
    bool _leaving = false;
};

} // namespace ORVANE::Gameplay::Managers
