#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "data/levels/LevelData.h"
#include "engine/core/Random.h"
#include "engine/render/Camera.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Sprite.h"
#include "engine/scene/SceneManager.h"
#include "engine/tasks/Delay.h"
#include "engine/time/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "gameplay/managers/LevelManager.h"
#include "screens/central/CentralPanelManager.h"
#include "services/global/OrvPrefs.h"
#include "services/global/SceneDatabase.h"
#include "services/global/testing/GameFixture.h"
#include "ui/popup/PopupManager.h"
#include "ui/transition/TransitionGameplay.h"
#include "ui/transition/TransitionManager.h"

using ORVANE::GameUI::Central::CentralPanelManager;
using ORVANE::GameUI::Global::Popup::PopupManager;
using ORVANE::GameUI::Global::Transition::TransitionManager;
using ORVANE::GameUI::Global::Transition::TransitionType;
using ORVANE::Global::SceneDatabase;
using ORVANE::Global::SceneName;

namespace {

class TransitionManagerTest : public ORVANE::Global::Testing::GameFixture {
protected:
    void SetUp() override {
        // Set before the root is built, since tests compare the English texts of the card and the
        // popup.
        ORVANE::Global::OrvPrefs::SetInt("Lang_Type", 20); // English
        for (const SceneName& scene : {SceneDatabase::Entry, SceneDatabase::Home, SceneDatabase::Result,
                                       SceneDatabase::Settings, SceneDatabase::Gameplay}) {
            // StartLoad throws for a name that is not registered, so each scene a test visits
            // needs an entry. The hub's panels share Home's.
            Engine::SceneManager::Register(
                scene.Name, [] { Engine::GameObject::Create("Main Camera")->AddComponent<Engine::Camera>(); });
        }
        // A fixed seed makes the draw of loading pictures the same in each run.
        Engine::Random::InitState(3);
        BuildPersistentRoot();
        manager = TransitionManager::Instance();
        ASSERT_NE(manager, nullptr);
        // Both lists grow together, so an index in loaded and loadedAt means the same load.
        Engine::SceneManager::sceneLoaded().Add([this](Engine::Scene scene) {
            loaded.push_back(scene.name());
            loadedAt.push_back(Now());
        });
    }

    static double Now() { return Engine::Time::realtimeSinceStartup(); }
    bool LoadingShown() const { return manager->loadingGroup->gameObject()->activeSelf(); }
    bool CardShown() const { return manager->gameplayGroup->gameObject()->activeSelf(); }
    std::string Active() const { return Engine::SceneManager::GetActiveScene().name(); }
    // Runs until the running transition and its cover are done.
    void Finish() {
        // The step limit turns a transition that never ends into a failure instead of a hang. A
        // failed ASSERT leaves only this helper; the test itself goes on.
        ASSERT_TRUE(StepUntil([this] { return !manager->isTransitioning(); }, 1200));
    }
    void Go(const SceneName& scene, TransitionType type) {
        TransitionManager::DoScene(scene, type);
        Finish();
    }

    TransitionManager* manager = nullptr;
    std::vector<std::string> loaded;
    std::vector<double> loadedAt;
};

// Each per-difficulty list has three entries with different values, so a wrong column shows up in
// the text. Parallel selects the second: charter B and difficulty 7.5.
std::shared_ptr<ORVANE::Data::LevelData> Level() {
    auto level = std::make_shared<ORVANE::Data::LevelData>();
    level->identifier = "Probe";
    level->musicName = "Glass Song";
    level->composerName = "Composer";
    level->illustratorName = "Painter";
    level->charterName = {"A", "B", "C"};
    level->levelDifficulty = {3.0f, 7.5f, 11.0f};
    level->isOfficial = true;
    level->UsingLevelHarder = ORVANE::Data::LevelHarder::Parallel;
    return level;
}

} // namespace

TEST_F(TransitionManagerTest, HubSwitchesWithAndWithoutALoad) {
    // Starts outside the hub, so that the next request comes from another scene.
    Go(SceneDatabase::Result, TransitionType::ColorBlack);
    ASSERT_EQ(Active(), "ResultScene");
    // From another scene: the panel request is recorded as such and the hub loads.
    Go(SceneDatabase::SelectLevel, TransitionType::ColorBlack);
    EXPECT_EQ(Active(), "CentralScene");
    // One request only: the change to the result scene asked for no panel.
    ASSERT_EQ(CentralPanelManager::Requests().size(), 1u);
    EXPECT_EQ(CentralPanelManager::Requests()[0].sceneName.State, "Level");
    EXPECT_TRUE(CentralPanelManager::Requests()[0].fromOtherScene);
    // Inside the hub: only the panel switches, whatever the type.
    const size_t loads = loaded.size();
    // The first pass changes the panel and the next two ask for the same one again. Each still
    // records a request, which with the earlier one makes the 4 expected below.
    for (TransitionType type : {TransitionType::Loading, TransitionType::ColorWhite, TransitionType::Gameplay}) {
        TransitionManager::DoScene(SceneDatabase::SelectChapter, type);
        EXPECT_FALSE(manager->isTransitioning());
    }
    // Gives a load started by mistake time to appear in the list.
    Step(120);
    EXPECT_EQ(loaded.size(), loads);
    EXPECT_FALSE(LoadingShown());
    ASSERT_EQ(CentralPanelManager::Requests().size(), 4u);
    EXPECT_FALSE(CentralPanelManager::Requests()[1].fromOtherScene);
    EXPECT_EQ(CentralPanelManager::Requests()[3].sceneName.State, "Chapter");
}

TEST_F(TransitionManagerTest, OnlyTheSettingsSceneReloadsItself) {
    Go(SceneDatabase::Settings, TransitionType::ColorWhite);
    const size_t loads = loaded.size();
    Go(SceneDatabase::Settings, TransitionType::ColorWhite);
    // The repeated request adds one load; the change to the result scene adds the second, and
    // repeating that one adds none.
    EXPECT_EQ(loaded.size(), loads + 1);
    Go(SceneDatabase::Result, TransitionType::ColorWhite);
    TransitionManager::DoScene(SceneDatabase::Result, TransitionType::ColorWhite);
    EXPECT_FALSE(manager->isTransitioning());
    Step(60);
    EXPECT_EQ(loaded.size(), loads + 2);
}

TEST_F(TransitionManagerTest, TheFirstLoadingShowsPictureZero) {
    ASSERT_EQ(manager->loadingBackGroundTex.size(), 4u);
    EXPECT_FALSE(TransitionManager::FirstLoadingEnded());
    std::vector<size_t> shown;
    const SceneName targets[] = {SceneDatabase::Entry, SceneDatabase::Result};
    // The two targets alternate, because a repeated scene would return before any cover is shown.
    for (int i = 0; i < 8; ++i) {
        TransitionManager::DoScene(targets[i % 2], TransitionType::Loading);
        Step();
        // Read while the cover is up and matched by pointer to get the index. A picture that is
        // not in the list would leave shown short of 8 entries.
        const auto& sprite = manager->loadingBackGround->sprite();
        for (size_t k = 0; k < manager->loadingBackGroundTex.size(); ++k) {
            if (manager->loadingBackGroundTex[k] == sprite) {
                shown.push_back(k);
            }
        }
        Finish();
    }
    ASSERT_EQ(shown.size(), 8u);
    EXPECT_EQ(shown[0], 0u);
    EXPECT_TRUE(TransitionManager::FirstLoadingEnded());
    // Later ones draw: with this seed not all of them are the first picture.
    EXPECT_NE(std::count(shown.begin(), shown.end(), 0u), 8);
}

TEST_F(TransitionManagerTest, AFastLoadKeepsTheCoverForTheMinimumTime) {
    const double start = Now();
    TransitionManager::DoScene(SceneDatabase::Entry, TransitionType::Loading);
    Step();
    EXPECT_TRUE(LoadingShown());
    EXPECT_EQ(manager->loadingGroup->alpha(), 1.0f);
    // Waits for the cover and not for the end of the transition, as the time of hiding is
    // measured.
    ASSERT_TRUE(StepUntil([this] { return !LoadingShown(); }, 600));
    const double hidden = Now() - start;
    ASSERT_FALSE(loadedAt.empty());
    const double activated = loadedAt.back() - start;
    // In 0.4 s, at least 1.0 s from the load's start, out in 0.4 s.
    EXPECT_GE(activated, 1.4 - 1e-6);
    // The 0.1 s above the minimum leaves room for the waits to end on a later step.
    EXPECT_LT(activated, 1.5);
    // Out over 0.4 s from the activation's release.
    EXPECT_GE(hidden, 1.8 - 1e-6);
    EXPECT_LT(hidden, 1.9);
    EXPECT_EQ(Active(), "EntryScene");
}

TEST_F(TransitionManagerTest, ASlowLoadKeepsTheCoverUntilItIsReady) {
    // Keeps the progress under the 0.9 that Loading waits for, so its polling loop goes on for as
    // long as the test wants.
    Engine::SceneManager::HoldLoadsBelowReady(true);
    const double start = Now();
    TransitionManager::DoScene(SceneDatabase::Entry, TransitionType::Loading);
    // Well past the 0.4 s in and the 1.0 s minimum, so only the load itself can still hold the
    // cover.
    host.StepSeconds(3.0);
    EXPECT_TRUE(LoadingShown());
    EXPECT_TRUE(loaded.empty());
    Engine::SceneManager::HoldLoadsBelowReady(false);
    ASSERT_TRUE(StepUntil([this] { return !loaded.empty(); }, 60));
    // Past the minimum time already: the activation follows the ready load at once.
    EXPECT_LT(loadedAt.back() - start, 3.0 + 0.1);
    Finish();
    EXPECT_FALSE(LoadingShown());
}

TEST_F(TransitionManagerTest, TheLevelCardStaysForItsTimesAndThePreparation) {
    ORVANE::Gameplay::Managers::LevelManager::SetLevelData(Level());
    // Replaces the level manager's preparation with a wait of known length, which the total below
    // counts on.
    TransitionManager::SetPreparation(
        []() -> Engine::Task<> { co_await Engine::Delay(1000, Engine::DelayType::Realtime); });
    const double start = Now();
    TransitionManager::DoScene(SceneDatabase::Gameplay, TransitionType::Gameplay);
    // Init runs before the first await of the card, so its texts can be read after one step.
    Step();
    EXPECT_TRUE(CardShown());
    auto* card = manager->gameplayCtrl.get();
    EXPECT_EQ(card->musicName->text(), "Glass Song");
    EXPECT_EQ(card->charterName->text(), "Charter: B");
    // The difficulty 7.5 is shown as 7.
    EXPECT_EQ(card->levelHarder->text(), "Parallel   7");
    EXPECT_TRUE(card->officialMark->gameObject()->activeSelf());
    ASSERT_TRUE(StepUntil([this] { return !CardShown(); }, 900));
    // Card in, preparation, hold and card out follow one another: 0.75 + 1.0 + 2.0 + 0.75 = 4.5 s
    // at least.
    EXPECT_GE(Now() - start, 0.75 + 1.0 + 2.0 + 0.75 - 1e-6);
    EXPECT_EQ(Active(), "GameScene");
}

TEST_F(TransitionManagerTest, ACardEntryTheLevelLacksIsEmpty) {
    auto level = Level();
    level->UsingLevelHarder = ORVANE::Data::LevelHarder::Error; // column 4: no charter, no difficulty
    ORVANE::Gameplay::Managers::LevelManager::SetLevelData(level);
    TransitionManager::DoScene(SceneDatabase::Gameplay, TransitionType::Gameplay);
    // The texts are already set here, so the result does not depend on how the preparation ends.
    Step();
    EXPECT_EQ(manager->gameplayCtrl->charterName->text(), "");
    EXPECT_EQ(manager->gameplayCtrl->levelHarder->text(), "");
    Finish();
}

TEST_F(TransitionManagerTest, AFailedPreparationTakesTheCardDownAndTellsThePlayer) {
    // Starts in the hub, so there is an active scene that the failure must leave in place.
    Go(SceneDatabase::SelectLevel, TransitionType::ColorBlack);
    ORVANE::Gameplay::Managers::LevelManager::SetLevelData(Level());
    TransitionManager::SetPreparation([]() -> Engine::Task<> {
        co_await Engine::Delay(100, Engine::DelayType::Realtime);
        throw std::runtime_error("no song");
    });
    TransitionManager::DoScene(SceneDatabase::Gameplay, TransitionType::Gameplay);
    Finish();
    EXPECT_FALSE(CardShown());
    // The text of the exception has to reach the log.
    EXPECT_TRUE(log.ContainsError("no song"));
    EXPECT_EQ(Active(), "CentralScene");
    // The request had already changed this name; the recovery must put it back, or the last
    // request of this test would not be a change.
    EXPECT_EQ(TransitionManager::CurrentSceneName().Name, "CentralScene");
    Step(20);
    EXPECT_TRUE(PopupManager::Instance()->isPopping());
    EXPECT_EQ(PopupManager::Instance()->body->text(), "The level could not be prepared. Please try again.");
    // The next request is a real change, not taken for the same scene.
    Go(SceneDatabase::Gameplay, TransitionType::ColorBlack);
    EXPECT_EQ(Active(), "GameScene") << TransitionManager::CurrentSceneName().Name << " " << loaded.size();
}

TEST_F(TransitionManagerTest, AnUnknownSceneTakesTheCoverDown) {
    Go(SceneDatabase::Result, TransitionType::ColorBlack);
    // The two types fail at different points: Loading once its cover is fully in, ColorWhite right
    // after its fade-in has started, so the recovery must also stop a running tween.
    for (TransitionType type : {TransitionType::Loading, TransitionType::ColorWhite}) {
        // Cleared on each pass, so the error found below belongs to this type.
        log.Clear();
        TransitionManager::DoScene(SceneName("NoSuchScene"), type);
        Finish();
        EXPECT_FALSE(LoadingShown());
        EXPECT_FALSE(manager->colorGroup->gameObject()->activeSelf());
        EXPECT_TRUE(log.ContainsError("NoSuchScene"));
        // The second pass depends on this too: with the unknown name still current, its request
        // would count as the same scene and log nothing.
        EXPECT_EQ(TransitionManager::CurrentSceneName().Name, "ResultScene");
        EXPECT_EQ(Active(), "ResultScene");
    }
}

TEST_F(TransitionManagerTest, ARequestDuringATransitionWaitsAndTheLatestWins) {
    TransitionManager::DoScene(SceneDatabase::Result, TransitionType::ColorBlack);
    // A colour cover starts its load at once, so the result scene is already fixed as the target
    // when the next requests arrive.
    Step(5);
    TransitionManager::DoScene(SceneDatabase::Entry, TransitionType::Loading);
    // Overwrites the waiting request for the entry scene, which therefore never loads.
    TransitionManager::DoScene(SceneDatabase::Settings, TransitionType::ColorWhite);
    Step(5);
    EXPECT_FALSE(LoadingShown()); // no second cover
    // Run starts the waiting request right after clearing its flag, with no await between, so this
    // waits for both transitions.
    Finish();
    ASSERT_TRUE(StepUntil([this] { return Active() == "SettingsScene" && !manager->isTransitioning(); }, 600));
    EXPECT_EQ(loaded, (std::vector<std::string>{"ResultScene", "SettingsScene"}));

    // A request whose scene the running load brings anyway is dropped.
    loaded.clear();
    TransitionManager::DoScene(SceneDatabase::Result, TransitionType::Loading);
    Step(5); // covering in: the load starts at 0.4 s and reads the latest request
    // Takes over the running load and waits as a request as well. When the cover is down its scene
    // is the active one, so the request is dropped.
    TransitionManager::DoScene(SceneDatabase::Entry, TransitionType::ColorBlack);
    Finish();
    // Enough steps for a second load of the entry scene to show up if the request were started
    // after all.
    Step(120);
    EXPECT_EQ(loaded, std::vector<std::string>{"EntryScene"});
}
