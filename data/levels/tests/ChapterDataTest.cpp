/*
 * Checks that a chapter asset builds a new chapter on each request while sharing the level
 * records, and that title keys are normalised before lookup. Both tests depend on the test
 * content, so the fixture sets the resource root first.
 */
#include <gtest/gtest.h>

#include "data/levels/ChapterDataObject.h"
#include "engine/resources/Resources.h"

using ORVANE::Data::ChapterData;
using ORVANE::Data::DataAssets::ChapterDataObject;

namespace {

class ChapterDataTest : public testing::Test {
protected:
    void SetUp() override { Engine::Resources::SetRoot(std::string(ORVANE_TEST_DIR) + "/content"); }
};

} // namespace

TEST_F(ChapterDataTest, EachCurrentDataIsANewChapterOverTheSameLevels) {
    const auto asset = Engine::Resources::Load<ChapterDataObject>("Levels/[ INFO ]/Chapter1");
    ASSERT_TRUE(asset);
    const auto first = asset->CurrentData();
    const auto second = asset->CurrentData();
    EXPECT_NE(first, second);
    ASSERT_EQ(first->levelData.size(), 2u);
    // Compares pointers: the two chapters differ as objects but hold the very same level record.
    EXPECT_EQ(first->levelData[0], second->levelData[0]);
    EXPECT_EQ(first->levelData[1]->identifier, "lv02");
    EXPECT_EQ(first->levelData[1]->PathFather, "Chapter1");
    EXPECT_EQ(first->identifier, "Chapter1");
    EXPECT_EQ(first->ChapterName(), "First Light");
    EXPECT_EQ(first->unlockLogics, asset->unlockLogics);
    EXPECT_TRUE(first->unlockLogics->allAnd);
}

TEST_F(ChapterDataTest, TitleKeysAreTrimmedAndLowerCased) {
    // The key carries spaces and a capital, and the title must still be found in spite of them.
    ChapterData chapter("id", "name", " Chapter1 ", false, "", std::vector<std::shared_ptr<ORVANE::Data::LevelData>>{});
    EXPECT_EQ(chapter.unlockLogics, nullptr);
    EXPECT_EQ(chapter.ChapterTitle(), "First Light");
    EXPECT_EQ(chapter.ChapterDescription(), "Where it starts."); // from the English table
}
