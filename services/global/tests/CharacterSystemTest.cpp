/*
 * Checks how the character catalogue is ordered, which character ends up selected and what lookups
 * return for unknown input. The fixture only points Resources at the sample content; each test
 * then decides what is stored before it calls Init, because Init reads the selection from OrvPrefs
 * and writes back its choice. Everything goes through static calls, and the tests count on the
 * catalogue being uninitialised when they begin.
 */
#include <gtest/gtest.h>

#include "data/levels/CharacterConfigData.h"
#include "engine/core/Exceptions.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Sprite.h"
#include "services/global/CharacterSystem.h"
#include "services/global/OrvPrefs.h"

using ORVANE::Global::CharacterSystem;
using ORVANE::Global::OrvPrefs;

namespace {

class CharacterSystemTest : public testing::Test {
protected:
    void SetUp() override { Engine::Resources::SetRoot(std::string(ORVANE_TEST_DIR) + "/content"); }
};

} // namespace

// Both reads before Init must leave the catalogue unloaded: the identifier is still empty here,
// although "lyra" would be the answer once loaded.
TEST_F(CharacterSystemTest, AFreshInstallSelectsAndStoresTheLowestIndex) {
    EXPECT_FALSE(CharacterSystem::IsInited());
    EXPECT_EQ(CharacterSystem::CurrentCharacterId(), "");
    CharacterSystem::Init();
    ASSERT_EQ(CharacterSystem::CharacterData().size(), 3u);
    EXPECT_EQ(CharacterSystem::CharacterData()[0]->charIdentifier, "lyra"); // index 1, loaded first
    EXPECT_EQ(CharacterSystem::CharacterData()[1]->charIdentifier, "mira"); // index 1, loaded second
    EXPECT_EQ(CharacterSystem::CharacterData()[2]->charIdentifier, "vega");
    EXPECT_EQ(CharacterSystem::CharacterDict().size(), 3u);
    EXPECT_TRUE(CharacterSystem::IsInited());
    EXPECT_EQ(CharacterSystem::CurrentCharacterId(), "lyra");
    EXPECT_EQ(OrvPrefs::GetString(CharacterSystem::PrefsKey, ""), "lyra");
}

// The selection has to be stored before Init, which compares it with the loaded characters and
// overwrites the preference as well as the value in memory.
TEST_F(CharacterSystemTest, AStoredSelectionOfAMissingCharacterIsReplaced) {
    OrvPrefs::SetString("Selected_Character_Key", "gone");
    CharacterSystem::Init();
    EXPECT_EQ(CharacterSystem::CurrentCharacterId(), "lyra");
    EXPECT_EQ(OrvPrefs::GetString("Selected_Character_Key", ""), "lyra");
}

TEST_F(CharacterSystemTest, AKnownStoredSelectionIsKept) {
    OrvPrefs::SetString("Selected_Character_Key", "vega");
    CharacterSystem::Init();
    EXPECT_EQ(CharacterSystem::CurrentCharacterId(), "vega");
}

TEST_F(CharacterSystemTest, SelectionAndLookupsFallBackToTheFirstCharacter) {
    CharacterSystem::Init();
    CharacterSystem::SelectCharacter("vega");
    EXPECT_EQ(CharacterSystem::CurrentCharacterId(), "vega");
    // With "vega" selected, an unknown identifier moves the selection to the first character; it
    // does not keep the previous one.
    CharacterSystem::SelectCharacter("nobody");
    EXPECT_EQ(CharacterSystem::CurrentCharacterId(), "lyra");
    EXPECT_EQ(OrvPrefs::GetString("Selected_Character_Key", ""), "lyra");
    // The index is a position in the sorted list, not the index field of a character. With three
    // entries 2 is the last valid position, 3 falls back to the first, and a negative value
    // throws.
    EXPECT_EQ(CharacterSystem::GetConfigByIndex(2)->charIdentifier, "vega");
    EXPECT_EQ(CharacterSystem::GetConfigByIndex(3)->charIdentifier, "lyra");
    EXPECT_THROW(CharacterSystem::GetConfigByIndex(-1), Engine::ArgumentOutOfRangeException);
    EXPECT_EQ(CharacterSystem::GetConfigById("mira")->charIdentifier, "mira");
    EXPECT_EQ(CharacterSystem::GetConfigById("nobody")->charIdentifier, "lyra");
}

TEST_F(CharacterSystemTest, LookupsInitTheCatalogueButPicturesDoNot) {
    EXPECT_EQ(CharacterSystem::GetMainTexture("lyra"), nullptr); // before Init every identifier is unknown
    // This lookup loads the catalogue by itself. It has to come after the picture request above,
    // which would otherwise find "lyra" already known.
    EXPECT_EQ(CharacterSystem::GetConfigByIndex(0)->charIdentifier, "lyra");
    EXPECT_TRUE(CharacterSystem::IsInited());
    EXPECT_EQ(CharacterSystem::GetMainTexture("lyra"), Engine::Resources::Load<Engine::Sprite>("Characters/lyra/Main"));
    EXPECT_TRUE(CharacterSystem::GetPauseTexture("lyra"));
    EXPECT_TRUE(CharacterSystem::GetDescriptionSquareTexture("lyra"));
    EXPECT_EQ(CharacterSystem::GetSwitchTexture("lyra", false),
              Engine::Resources::Load<Engine::Sprite>("Characters/lyra/Switch_Off"));
    EXPECT_EQ(CharacterSystem::GetSwitchTexture("vega", true),
              Engine::Resources::Load<Engine::Sprite>("Characters/vega/Switch_On"));
    EXPECT_EQ(CharacterSystem::GetSwitchTexture("vega", false), nullptr); // missing picture
    EXPECT_EQ(CharacterSystem::GetMainTexture("nobody"), nullptr);
}

TEST_F(CharacterSystemTest, NoCharacterFailsInit) {
    Engine::Resources::SetRoot(std::string(ORVANE_TEST_DIR) + "/content-duplicate");
    EXPECT_THROW(CharacterSystem::Init(), Engine::InvalidOperationException);
    EXPECT_FALSE(CharacterSystem::IsInited());
}
