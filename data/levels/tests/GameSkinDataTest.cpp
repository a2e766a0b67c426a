/*
 * Checks how a skin finds its pictures and remembers them, using a small test pack and a skin
 * named Neon. A lookup tries the skin's own folder, then the Default skin, and finally settles for
 * null; the outcome is kept by name, nulls included. Later lookups answer from that record until
 * UnloadAssets empties it.
 */
#include <gtest/gtest.h>

#include "data/levels/GameSkinData.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Sprite.h"
#include "engine/resources/Texture2D.h"

using ORVANE::Data::GameSkinData;
using ORVANE::Data::LevelBackGroundType;
using ORVANE::Data::NoteType;

namespace {

class GameSkinDataTest : public testing::Test {
protected:
    void SetUp() override {
        Engine::Resources::SetRoot(std::string(ORVANE_TEST_DIR) + "/content");
        skin.skinIdentifier = "Neon";
    }
    GameSkinData skin;
};

} // namespace

TEST_F(GameSkinDataTest, OwnPicturesThenTheDefaultSkinThenNothing) {
    EXPECT_EQ(skin.GetNoteTexture(NoteType::Click, false),
              Engine::Resources::Load<Engine::Sprite>("Skins/Neon/Note_Click"));
    const auto tracks = skin.GetTrackTextures();
    // Neon has no such picture, so the one from Default takes its place.
    EXPECT_EQ(tracks[2], Engine::Resources::Load<Engine::Sprite>("Skins/Default/Track_Line"));
    EXPECT_EQ(tracks[0], nullptr);
    EXPECT_TRUE(skin.LoadedAssets().contains("Track_Bottom")); // a missing picture is remembered
    EXPECT_EQ(skin.GetNoteTexture(NoteType::Hold, true), nullptr);
    EXPECT_TRUE(skin.LoadedAssets().contains("Note_Hold_HL"));
}

TEST_F(GameSkinDataTest, CachedNamesAreNotLoadedAgainUntilUnloaded) {
    const auto first = skin.GetTexture<Engine::Sprite>("Track_Line");
    ASSERT_TRUE(first);
    Engine::Resources::UnloadAsset(first.get()); // a fresh load would make a new object
    EXPECT_EQ(skin.GetTexture<Engine::Sprite>("Track_Line"), first);
    skin.UnloadAssets();
    EXPECT_TRUE(skin.LoadedAssets().empty());
    const auto again = skin.GetTexture<Engine::Sprite>("Track_Line");
    ASSERT_TRUE(again);
    // The old sprite is still held by first, so its address cannot have been reused and a
    // different pointer proves a real reload.
    EXPECT_NE(again, first);
}

TEST_F(GameSkinDataTest, BackgroundOverlayNamesAndKinds) {
    skin.bgAppliqueMulti = true;
    EXPECT_EQ(skin.GetBackGroundApplique(LevelBackGroundType::Hyper),
              Engine::Resources::Load<Engine::Texture2D>("Skins/Default/BG_Applique_1"));
    EXPECT_TRUE(skin.LoadedAssets().contains("BG_Applique_1"));
    // With bgAppliqueMulti left unset, Hyper uses the name without a suffix; with it set above,
    // the same request became BG_Applique_1.
    GameSkinData single;
    single.skinIdentifier = "Neon";
    EXPECT_EQ(single.GetBackGroundApplique(LevelBackGroundType::Hyper),
              Engine::Resources::Load<Engine::Texture2D>("Skins/Default/BG_Applique"));
    EXPECT_EQ(single.GetBackGround(LevelBackGroundType::Normal), nullptr);
    EXPECT_TRUE(single.LoadedAssets().contains("BG_0"));
    // One name is one kind: asking it as the other kind fails.
    EXPECT_THROW(single.GetTexture<Engine::Sprite>("BG_Applique"), Engine::InvalidCastException);
}
