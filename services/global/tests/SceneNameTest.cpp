/*
 * Checks that two scene names are equal when their scene parts match, whatever their states, and
 * fixes the scene and state strings the database entries must carry.
 */
#include <gtest/gtest.h>

#include "services/global/SceneDatabase.h"

using ORVANE::Global::SceneDatabase;
using ORVANE::Global::SceneName;

TEST(SceneNameTest, EqualityComparesSceneNamesOnly) {
    // Home and Store hold the states "Home" and "Store" but share one scene, so code that must
    // tell them apart has to compare State too.
    EXPECT_EQ(SceneDatabase::Home, SceneDatabase::Store);
    EXPECT_EQ(SceneDatabase::SelectChapter, SceneDatabase::SelectLevel);
    EXPECT_NE(SceneDatabase::Gameplay, SceneDatabase::Result);
    EXPECT_EQ(SceneName("GameScene", "anything"), SceneDatabase::Gameplay);
    EXPECT_TRUE(SceneDatabase::Home.Equals(SceneName("CentralScene")));
    EXPECT_EQ(SceneDatabase::SelectLevel.ToString(), "CentralScene");
}

TEST(SceneNameTest, TableOfScenes) {
    const std::pair<const SceneName*, const char*> table[] = {
        {&SceneDatabase::Testplay, "TestplayScene"}, {&SceneDatabase::Splash, "0SplashScene"},
        {&SceneDatabase::Entry, "EntryScene"},       {&SceneDatabase::Gameplay, "GameScene"},
        {&SceneDatabase::Result, "ResultScene"},     {&SceneDatabase::Settings, "SettingsScene"},
    };
    for (const auto& [scene, name] : table) {
        EXPECT_EQ(scene->Name, name);
        // These six entries must have no state at all, which is not the same as an empty one.
        EXPECT_FALSE(scene->State.has_value());
    }
    EXPECT_EQ(SceneDatabase::Home.State, "Home");
    EXPECT_EQ(SceneDatabase::SelectChapter.State, "Chapter");
    EXPECT_EQ(SceneDatabase::SelectLevel.State, "Level");
    EXPECT_EQ(SceneDatabase::Store.State, "Store");
}
