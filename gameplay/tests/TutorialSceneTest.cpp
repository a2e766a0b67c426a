/*
 * Plays the bundled tutorial level in the real game scene and checks that its captions follow the
 * song clock in every language. For each language the level is loaded, set and prepared, then the
 * scene is loaded and stepped to chosen times. The last test starts an ordinary level and finds no
 * caption box.
 */
#include <gtest/gtest.h>

#include "data/chart/ChartUtility.h"
#include "engine/core/GameObject.h"
#include "engine/resources/Resources.h"
#include "engine/resources/TextAsset.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "gameplay/GameScene.h"
#include "gameplay/managers/LevelManager.h"
#include "gameplay/managers/ProgressManager.h"
#include "gameplay/managers/TutorialManager.h"
#include "gameplay/tests/GameplayFixture.h"
#include "services/language/LanguageManager.h"

namespace {

using ORVANE::Gameplay::GameScene;
using ORVANE::Gameplay::Managers::LevelManager;
using ORVANE::Gameplay::Managers::ProgressManager;
using ORVANE::Gameplay::Managers::TutorialManager;
using ORVANE::Language::LanguageManager;

class TutorialSceneTest : public ORVANE::Gameplay::Testing::GameplayFixture {
protected:
    // The content's tutorial level, its chart as the game reads it.
    static std::shared_ptr<ORVANE::Data::LevelData> TutorialLevel() {
        const auto text = Engine::Resources::Load<Engine::TextAsset>("Levels/Tutorial/Tutorial/Chart_EZ");
        EXPECT_NE(text, nullptr);
        auto level = LevelOf(ORVANE::Utils::ChartUtility::ReadChart(text->text()));
        // The caption box stays only for levels whose identifier begins with "Tutorial".
        level->identifier = "Tutorial";
        level->PathFather = "Tutorial";
        return level;
    }

    void StepUntilClock(float time) {
        // The limit of 5400 frames is 90 s at 60 frames a second. If the clock stands still the
        // loop ends anyway, and the caller's checks then fail.
        for (int i = 0; i < 60 * 90 && ProgressManager::NowTime() < time; ++i) {
            Step();
        }
    }
};

TEST_F(TutorialSceneTest, TheTutorialPlaysWithCaptionsInEveryLanguage) {
    for (const auto language : LanguageManager::AllLanguages()) {
        LanguageManager::SetUsingLanguage(language);
        const std::string abbr = LanguageManager::Abbr(language);
        const auto file = Engine::Resources::Load<Engine::TextAsset>("Languages/Tutorial/" + abbr);
        ASSERT_NE(file, nullptr) << abbr;
        // The expected texts come from the same file the manager reads, so the test holds no
        // translations of its own.
        const auto expected = TutorialManager::ParseTutorials(file->text());
        // Entries 0 to 2 are used below, so at least three are needed.
        ASSERT_GE(expected.size(), 3u) << abbr;

        LeaveGameScene();
        LevelManager::SetLevelData(TutorialLevel());
        // The level has to be set before this call, which takes it from LevelManager, and the task
        // has to finish before the scene is loaded.
        auto prepare = LevelManager::PrepareBeforeGame();
        EXPECT_TRUE(StepUntilDone(prepare));
        ASSERT_TRUE(prepare.IsCompletedSuccessfully()) << abbr;
        GameScene::Register();
        Engine::SceneManager::LoadScene(GameScene::kName);
        Step();
        TutorialManager* manager = TutorialManager::Instance();
        ASSERT_NE(manager, nullptr) << abbr;
        // The clock is still in the lead-in after one frame, so no caption has been reached.
        EXPECT_EQ(manager->index, -1);
        // The lead-in runs from -3 s; the welcome is up before the first notes, the tap caption with them.
        StepUntilClock(1.0f);
        EXPECT_EQ(manager->tutorial->text(), expected[0]->text) << abbr;
        // The first notes come at 4.8 s, so at 5 s the second caption must have replaced the
        // welcome.
        StepUntilClock(5.0f);
        EXPECT_EQ(manager->tutorial->text(), expected[1]->text) << abbr;
        EXPECT_EQ(manager->target->alpha(), 1.0f);
        StepUntilClock(16.0f);
        EXPECT_EQ(manager->tutorial->text(), expected[2]->text) << abbr;
        // Leave the game scene before the next level is chosen, as the game does: its tracks read the level's chart.
        LoadScene("Between", [] {});
    }
}

TEST_F(TutorialSceneTest, OtherLevelsHaveNoCaptionBox) {
    ORVANE::Gameplay::Testing::ChartText chart;
    chart.AddNote(chart.AddTrack(), {.beat = 1});
    Start(chart);
    EXPECT_EQ(TutorialManager::Instance(), nullptr);
    // Looked up by name as well, because an empty Instance alone would not show that the object
    // itself is gone.
    EXPECT_EQ(Engine::GameObject::Find("TutorialManager"), nullptr);
}

} // namespace
