/*
 * Checks the static parts of GameManager that need no scene: the chapter and level tables, the
 * build facts and number formatting. The fixture selects the sample content, and one test switches
 * to a set with a repeated level identifier.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>

#include "data/levels/NumericalConfigsObject.h"
#include "engine/core/Config.h"
#include "engine/core/Exceptions.h"
#include "engine/resources/Resources.h"
#include "services/global/GameManager.h"

using ORVANE::Global::GameManager;

namespace {

class GameManagerTest : public testing::Test {
protected:
    void SetUp() override { Engine::Resources::SetRoot(std::string(ORVANE_TEST_DIR) + "/content"); }
};

} // namespace

TEST_F(GameManagerTest, TablesOfAllChaptersAndLevels) {
    const auto& chapters = GameManager::AllChaptersName();
    ASSERT_EQ(chapters.size(), 2u);
    EXPECT_EQ(chapters.at("Main"), "Main Story");
    EXPECT_EQ(chapters.at("Side"), "Side Story");
    const auto& levels = GameManager::AllLevelsDiff();
    ASSERT_EQ(levels.size(), 2u);
    EXPECT_EQ(levels.at("Alpha"), "3,7.5,12,0,0");
    EXPECT_EQ(levels.at("Beta"), "1.25,2,3,4.5,0.1");
    // Whole numbers lose their fraction and no spaces are added: 3.0f becomes "3" while 7.5f stays
    // "7.5".
    EXPECT_EQ(GameManager::JoinDifficulties({3.0f, 7.5f, 12.0f}), "3,7.5,12");
}

TEST_F(GameManagerTest, BuildFacts) {
    Engine::Config::Set("BuildIndex", "1000800");
    EXPECT_EQ(GameManager::BuildIndex(), 1000800);
    // The search also records the index it is given, replacing the configured 1000800 that was
    // read just before.
    GameManager::SearchInfoBeforeBuild(1000900);
    EXPECT_EQ(GameManager::BuildIndex(), 1000900);
    EXPECT_FALSE(GameManager::IsInternationalBuild());
    EXPECT_FALSE(GameManager::IsIOSBuild());
    const auto first = GameManager::GlobalNumericalConfigs();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->mirrorLevelConfig.size(), 1u);
}

// Levels are keyed by identifier, so a repeated one must stop the search instead of silently
// hiding a level.
TEST_F(GameManagerTest, TwoLevelsWithOneIdentifierFailTheSearch) {
    Engine::Resources::SetRoot(std::string(ORVANE_TEST_DIR) + "/content-duplicate");
    EXPECT_THROW(GameManager::SearchInfoBeforeBuild(1), Engine::ArgumentException);
}

TEST_F(GameManagerTest, NumbersUseAPointAfterInitCultureInfo) {
    GameManager::InitCultureInfo();
    char text[16];
    // The decimal sign printed by %g depends on the C locale, so this would give "1,5" under a
    // locale that uses a comma.
    std::snprintf(text, sizeof text, "%g", 1.5);
    EXPECT_STREQ(text, "1.5");
}
