/*
 * Plays a level in the game scene frame by frame and checks how pausing, the count-down,
 * restarting and going back move the play state and the song clock. StartLevel brings the scene
 * up, StepUntilClock carries it to a chosen song time and DoublePress pauses it; each test then
 * leaves the pause in its own way or sends a focus or pause notice. A frame is 1/60 s, so step
 * counts stand for times. Each game scene has its own StateManager, while the level data and the
 * shared UI carry over from one scene to the next.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "audio/SampleSequencer.h"
#include "data/chart/ChartUtility.h"
#include "engine/core/GameObject.h"
#include "engine/device/Screen.h"
#include "engine/host/PlatformEvents.h"
#include "engine/resources/Resources.h"
#include "engine/resources/TextAsset.h"
#include "engine/resources/Texture2D.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/UIDriver.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "gameplay/GameScene.h"
#include "gameplay/managers/LevelManager.h"
#include "gameplay/managers/ProgressManager.h"
#include "gameplay/managers/StateManager.h"
#include "gameplay/tests/GameplayFixture.h"
#include "ui/GlobalUI.h"
#include "ui/managers/UISoundManager.h"
#include "ui/transition/TransitionManager.h"

namespace {

using ORVANE::Gameplay::Managers::LevelManager;
using ORVANE::Gameplay::Managers::ProgressManager;
using ORVANE::Gameplay::Managers::StateManager;
using ORVANE::Gameplay::Testing::ChartText;
using ORVANE::GameUI::Global::Managers::UISoundManager;
using ORVANE::GameUI::Global::Transition::TransitionManager;

constexpr const char* kPause = "Pause Canvas/Pause Button";
constexpr const char* kContinue = "Pause Canvas/Pause Panel/Pause Mask/Continue";
constexpr const char* kRestart = "Pause Canvas/Pause Panel/Pause Mask/Restart";
constexpr const char* kBack = "Pause Canvas/Pause Panel/Pause Mask/Back";

class PlayStateTest : public ORVANE::Gameplay::Testing::GameplayFixture {
protected:
    // The shared UI the game scene plays its sounds through and leaves by, as the first scene builds it.
    void SetUp() override {
        GameplayFixture::SetUp();
        // Kept across scene loads, because restart and back replace the game scene while its
        // sounds and the transition are still needed.
        Engine::DontDestroyOnLoad(ORVANE::GameUI::Global::GlobalUI::Build(nullptr));
        UISoundManager::SetListener([this](const std::string& key) { sounds.push_back(key); });
    }
    // The sounds' loads end before the engine is reset.
    void TearDown() override {
        // A key played several times waits only once, since its later turns find it loaded. The
        // result is not checked: a sound that does not load costs 600 frames but fails nothing.
        for (const std::string& key : sounds) {
            StepUntil([&key] { return UISoundManager::Instance()->SoundDict.contains(key); }, 600);
        }
        GameplayFixture::TearDown();
    }
    // A level of a minute with one note at its end, started: the clock reads about -3 s.
    void StartLevel() {
        ChartText chart;
        // At 60 bpm beat 60 is second 60, far beyond the few seconds a test plays, so the level
        // cannot end in the middle of one.
        chart.AddNote(chart.AddTrack(), {.beat = 60});
        Start(chart);
        state = StateManager::Instance();
        ASSERT_NE(state, nullptr);
        ASSERT_TRUE(StateManager::IsPlaying());
    }
    void StepUntilClock(float time) {
        // Gives up after 5400 frames (90 s) without failing, so a stopped clock cannot hang the
        // test. From -3 s to 0.2 s takes about 192 frames.
        for (int i = 0; i < 60 * 90 && ProgressManager::NowTime() < time; ++i) {
            Step();
        }
    }
    // Two clicks on the pause button, `framesApart` frames from the first click's press to the second's.
    void DoublePress(int framesApart) {
        ASSERT_TRUE(ui.Click(kPause));
        // The click itself accounts for the other two frames: 12 apart means 10 steps here and 0.2
        // s between the presses. The distance must be at least 2.
        Step(framesApart - 2);
        ASSERT_TRUE(ui.Click(kPause));
    }
    // The sequencer's own double value, so a frozen clock can be compared exactly instead of
    // through the float of NowTime.
    static double SequencerClock() { return LevelManager::MusicSequencer()->PlayTimeRaw(); }
    long CountdownSounds() const { return std::count(sounds.begin(), sounds.end(), "Gameplay_Countdown"); }

    Engine::Testing::UIDriver ui{host};
    // Belongs to the scene StartLevel last started. Once that scene has been replaced, only the
    // address may be compared.
    StateManager* state = nullptr;
    // The UI sounds played, in order.
    std::vector<std::string> sounds;
};

TEST_F(PlayStateTest, TwoPressesWithinHalfASecondPause) {
    StartLevel();
    StepUntilClock(0.5f);
    DoublePress(36); // 600 ms
    Step(2);
    EXPECT_TRUE(StateManager::IsPlaying());
    EXPECT_FALSE(state->IsPaused());
    // Keeps the second click of the slow pair more than half a second away from the next press;
    // otherwise those two would count as a pair.
    Step(40);
    DoublePress(24); // 400 ms
    EXPECT_TRUE(state->IsPaused());
    EXPECT_FALSE(StateManager::IsPlaying());
    // A third press while the pause is built does nothing.
    const int presses = state->PressNum();
    state->PressPauseButton().Forget();
    EXPECT_EQ(state->PressNum(), presses);
    // The flags above change with the second press itself; the panel, the sound and the background
    // picture get half a second to appear.
    Step(30);
    EXPECT_TRUE(ui.IsActive("Pause Canvas/Pause Panel"));
    EXPECT_EQ(sounds, std::vector<std::string>{"Gameplay_Pause"});
    // Headless, the blurred capture is a plain texture of the screen's size.
    auto* background =
        Engine::GameObject::Find("Pause Canvas/Pause Panel/Pause BackGround")->GetComponent<Engine::UI::RawImage>();
    ASSERT_NE(background->texture(), nullptr);
    const auto* picture = dynamic_cast<const Engine::Texture2D*>(background->texture().get());
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->width(), 1920);
    EXPECT_EQ(picture->height(), 1080);
}

TEST_F(PlayStateTest, PausingInTheLeadInFreezesTheClockAndContinuingResumesIt) {
    StartLevel();
    // About -2.5 s after these frames, and the second press comes 0.2 s later, so the clock stops
    // near -2.3 s, still before the song.
    Step(30);
    DoublePress(12);
    Step(2);
    const double frozen = SequencerClock();
    EXPECT_LT(frozen, 0.0);
    Step(120);
    EXPECT_DOUBLE_EQ(SequencerClock(), frozen);
    EXPECT_LT(ProgressManager::NowTime(), 0.0f);

    ASSERT_TRUE(ui.Click(kContinue));
    // "3" at once, then "2" and "1" a second apart; the clock stands still all the while.
    auto* counter = Engine::GameObject::Find("Pause Canvas/Counter")->GetComponent<Engine::UI::Text>();
    EXPECT_EQ(counter->text(), "3");
    Step(60);
    EXPECT_EQ(counter->text(), "2");
    Step(60);
    EXPECT_EQ(counter->text(), "1");
    EXPECT_DOUBLE_EQ(SequencerClock(), frozen);
    Step(60);
    // One sound more than the three digits shown, by the time play is on again.
    EXPECT_EQ(CountdownSounds(), 4);
    EXPECT_TRUE(StateManager::IsPlaying());
    // Resumed at the frozen value: one frame of play later it is a frame on.
    Step(1);
    // The tolerance of 1 ms is far below a frame's 16.7 ms, so a skipped or doubled frame would
    // fail.
    EXPECT_NEAR(SequencerClock(), frozen + 1.0 / 60, 1e-3);
}

TEST_F(PlayStateTest, FocusNoticesPauseInEitherDirection) {
    // Gaining focus pauses just as losing it does. Each turn starts the level afresh, since the
    // one before leaves it paused.
    for (const bool hasFocus : {false, true}) {
        StartLevel();
        StepUntilClock(0.2f);
        Engine::PlatformEvents::PostFocus(hasFocus);
        Step();
        EXPECT_TRUE(state->IsPaused()) << hasFocus;
        // Not playing: a notice does nothing more.
        const size_t played = sounds.size();
        Engine::PlatformEvents::PostPause(true);
        Step(30);
        EXPECT_EQ(sounds.size(), played);
    }
}

TEST_F(PlayStateTest, RestartReloadsTheSceneWithTheMusicKept) {
    StartLevel();
    StepUntilClock(0.2f);
    DoublePress(12);
    Step(30);
    // Drops what starting the level logged, so that the last check speaks for the restart alone.
    log.Clear();
    ASSERT_TRUE(ui.Click(kRestart));
    Step(30);
    ASSERT_NE(StateManager::Instance(), nullptr);
    EXPECT_NE(StateManager::Instance(), state);
    EXPECT_TRUE(LevelManager::HasLevel());
    EXPECT_TRUE(StateManager::IsPlaying());
    EXPECT_FALSE(log.Contains("Level Manager Preparation"));
}

// With a content song: the restarted scene plays on the song already loaded, and the next preparation of the
// level finds it loaded.
TEST_F(PlayStateTest, RestartKeepsTheSongLoadedForTheNextPreparation) {
    const auto text = Engine::Resources::Load<Engine::TextAsset>("Levels/Tutorial/Tutorial/Chart_EZ");
    ASSERT_NE(text, nullptr);
    auto level = LevelOf(ORVANE::Utils::ChartUtility::ReadChart(text->text()));
    level->identifier = "Tutorial";
    level->PathFather = "Tutorial";
    LevelManager::SetLevelData(level);
    ASSERT_TRUE(StepUntilDone(LevelManager::PrepareBeforeGame()));
    // Shows that the first preparation really had to load the song; without this the "BEFORE NOW"
    // at the end would prove little.
    ASSERT_TRUE(log.Contains("Level Manager Preparation : AudioSample is loaded NOW."));
    // StartLevel would put its own chart in place, so the scene is loaded here by hand and `state`
    // is fetched from it.
    ORVANE::Gameplay::GameScene::Register();
    Engine::SceneManager::LoadScene(ORVANE::Gameplay::GameScene::kName);
    Step();
    state = StateManager::Instance();
    ASSERT_NE(state, nullptr);
    StepUntilClock(0.2f);
    DoublePress(12);
    Step(30);
    log.Clear();
    ASSERT_TRUE(ui.Click(kRestart));
    Step(30);
    EXPECT_TRUE(StateManager::IsPlaying());
    EXPECT_FALSE(log.Contains("Level Manager Preparation"));
    ASSERT_TRUE(StepUntilDone(LevelManager::PrepareBeforeGame()));
    EXPECT_TRUE(log.Contains("Level Manager Preparation : AudioSample was loaded BEFORE NOW."));
}

TEST_F(PlayStateTest, BackRequestsTheReturnSceneThroughTheTransition) {
    // The scene's builder creates one named object; finding that object later proves the scene was
    // really built.
    Engine::SceneManager::Register("Return Scene", [] { Engine::GameObject::Create("Returned"); });
    LevelManager::SetSceneToDo(ORVANE::Global::SceneName("Return Scene"));
    StartLevel();
    StepUntilClock(0.2f);
    DoublePress(12);
    Step(30);
    ASSERT_TRUE(ui.Click(kBack));
    // Checked before any further frame: the target is set and play is stopped by the click itself,
    // while the old scene and `state` still exist.
    EXPECT_EQ(TransitionManager::CurrentSceneName().Name, "Return Scene");
    EXPECT_FALSE(StateManager::IsPlaying());
    EXPECT_FALSE(state->IsStart());
    Step(2);
    TransitionManager* transition = TransitionManager::Instance();
    ASSERT_NE(transition, nullptr);
    EXPECT_TRUE(transition->isTransitioning());
    EXPECT_TRUE(transition->loadingGroup->gameObject()->activeSelf());
    ASSERT_TRUE(StepUntil([] { return Engine::GameObject::Find("Returned") != nullptr; }, 60 * 10));
    EXPECT_EQ(StateManager::Instance(), nullptr);
}

// Leaving while the count-down runs: it never resumes play, whether the scene is left by back, reloaded by
// restart or destroyed under it.
TEST_F(PlayStateTest, LeavingDuringTheCountDownDoesNotResumePlay) {
    Engine::SceneManager::Register("Return Scene", [] { Engine::GameObject::Create("Returned"); });
    enum class Leave { Back, Restart, Destroy };
    for (const Leave leave : {Leave::Back, Leave::Restart, Leave::Destroy}) {
        SCOPED_TRACE(static_cast<int>(leave));
        LevelManager::SetSceneToDo(ORVANE::Global::SceneName("Return Scene"));
        StartLevel();
        StepUntilClock(0.2f);
        DoublePress(12);
        Step(30);
        ASSERT_TRUE(ui.Click(kContinue));
        Step(150); // "1" is up; play would resume 30 frames later
        // Tells whether the old manager has been destroyed, which the plain `state` pointer
        // cannot.
        const Engine::Ref<StateManager> counting(state);
        const double frozen = SequencerClock();
        switch (leave) {
        case Leave::Back:
            state->BackGame();
            break;
        case Leave::Restart:
            state->RestartGame();
            break;
        case Leave::Destroy:
            Engine::Destroy(state->gameObject());
            break;
        }
        // Past the count-down's end: the old scene's clock stays frozen and nothing plays it on.
        for (int i = 0; i < 60; ++i) {
            Step();
            // After back or restart the checks end once the old manager is gone or replaced,
            // because a new scene runs its own clock. Destroy brings no successor, so all 60
            // frames are checked, 30 of them past the moment play would have resumed.
            if (leave != Leave::Destroy && (!counting || StateManager::Instance() != counting.get())) {
                break;
            }
            EXPECT_FALSE(StateManager::IsPlaying());
            EXPECT_DOUBLE_EQ(SequencerClock(), frozen);
        }
        if (leave == Leave::Back) {
            ASSERT_TRUE(StepUntil([] { return Engine::GameObject::Find("Returned") != nullptr; }, 60 * 10));
            // The next turn must not start its level while this transition is still running.
            ASSERT_TRUE(StepUntil([] { return !TransitionManager::Instance()->isTransitioning(); }, 60 * 10));
        }
        if (leave == Leave::Restart) {
            // The new scene starts its own lead-in.
            ASSERT_NE(StateManager::Instance(), nullptr);
            // The old clock was frozen past 0.2 s, so a negative reading can only come from a
            // fresh start.
            EXPECT_LT(ProgressManager::NowTime(), 0.0f);
        }
    }
}

TEST_F(PlayStateTest, ThePauseBackgroundFillsTheReferenceCanvas) {
    // The expected size is the screen scaled by the larger of 1920 / width and 1080 / height, so
    // it covers the canvas and keeps its shape. For 1440 x 1080 that is 4/3, giving 1920 x 1440;
    // for 2160 x 1080 it is 1, and the extra width sticks out.
    struct Case {
        float width, height, expectedWidth, expectedHeight;
    } cases[] = {{1440, 1080, 1920, 1440}, {2160, 1080, 2160, 1080}, {1920, 1080, 1920, 1080}};
    for (const Case& c : cases) {
        const auto size = StateManager::PauseBackgroundSize(c.width, c.height);
        EXPECT_FLOAT_EQ(size.x, c.expectedWidth);
        EXPECT_FLOAT_EQ(size.y, c.expectedHeight);
    }
    // On a 4:3 screen through the scene.
    Engine::Screen::SetSize(1440, 1080);
    StartLevel();
    StepUntilClock(0.2f);
    DoublePress(12);
    Step(30);
    auto* background =
        Engine::GameObject::Find("Pause Canvas/Pause Panel/Pause BackGround")->GetComponent<Engine::RectTransform>();
    EXPECT_EQ(background->sizeDelta(), Engine::Vector2(1920, 1440));
}

TEST_F(PlayStateTest, ANoticeDuringTheGameOverWaitOpensNoPauseScreen) {
    ChartText chart;
    // Nobody touches the single note at 0.5 s, so it is missed and the level soon runs into its
    // end.
    chart.AddNote(chart.AddTrack(), {.beat = 0.5f});
    Start(chart);
    ASSERT_TRUE(StepUntil([] { return LevelManager::Instance()->GameOvered(); }, 60 * 30));
    Engine::PlatformEvents::PostFocus(false);
    Step(30);
    // Read through Instance, because this test calls Start directly and `state` stays null.
    EXPECT_FALSE(StateManager::Instance()->IsPaused());
    EXPECT_TRUE(sounds.empty());
}

} // namespace
