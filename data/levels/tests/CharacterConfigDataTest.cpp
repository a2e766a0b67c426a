/*
 * Checks the size computed for a character picture and the names looked up from a key stem, using
 * the test content for both.
 */
#include <gtest/gtest.h>

#include "data/levels/CharacterConfigData.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Texture2D.h"
#include "services/global/CharacterSystem.h"

using ORVANE::Data::CharacterConfigData;

TEST(CharacterConfigDataTest, CalcScaleFollowsTheMainPicture) {
    Engine::Resources::SetRoot(std::string(ORVANE_TEST_DIR) + "/content");
    ORVANE::Global::CharacterSystem::Init();
    // A copy, so changing charIdentifier below leaves the system's own config as it was.
    CharacterConfigData nova = *ORVANE::Global::CharacterSystem::GetConfigById("nova");
    // Height is taken as given and width follows the picture's ratio: 3000 * 1000 / 2000 = 1500.
    const Engine::Vector2 size = nova.CalcScale(3000.0f); // a 1000 x 2000 picture
    EXPECT_EQ(size.x, 1500.0f);
    EXPECT_EQ(size.y, 3000.0f);
    nova.charIdentifier = "unknown";
    EXPECT_EQ(nova.CalcScale(3000.0f).x, 0.0f);

    const Engine::Texture2D flat(10, 0);
    const Engine::Vector2 none = nova.CalcScale(100.0f, &flat); // no height: no size, no division by zero
    EXPECT_EQ(none.x, 0.0f);
    EXPECT_EQ(none.y, 0.0f);
}

TEST(CharacterConfigDataTest, NamesAreTranslatedFromTheKeyStem) {
    Engine::Resources::SetRoot(std::string(ORVANE_TEST_DIR) + "/content");
    CharacterConfigData data;
    // Only the stem is set, so both names and the description must be derived from it.
    data.charNameLangKey = "nova";
    EXPECT_EQ(data.GetName(), "诺娃");
    EXPECT_EQ(data.GetNameEnglish(), "Nova");
    EXPECT_EQ(data.GetDescription(), "A guide.");
}
