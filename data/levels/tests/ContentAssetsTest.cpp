/*
 * Loads data assets of several kinds from the test content and compares the typed results with
 * known values, then loads faulty assets to check that they are refused. A refused asset comes
 * back as a null pointer, and the captured log must name the field at fault by its path inside the
 * asset. The last test loads a whole folder by type.
 */
#include <gtest/gtest.h>

#include "data/levels/ChapterDataObject.h"
#include "data/levels/GameSkinDataObject.h"
#include "data/levels/HitEffectDataObject.h"
#include "data/levels/JudgementDataObject.h"
#include "data/levels/LevelDataObject.h"
#include "data/levels/NumericalConfigsObject.h"
#include "data/levels/VibrationDataObject.h"
#include "engine/core/Debug.h"
#include "engine/resources/Resources.h"

using namespace ORVANE::Data;
using namespace ORVANE::Data::DataAssets;

namespace {

class ContentAssetsTest : public testing::Test {
protected:
    void SetUp() override { Engine::Resources::SetRoot(std::string(ORVANE_TEST_DIR) + "/content"); }
};

} // namespace

TEST_F(ContentAssetsTest, LevelAssetsReadEveryField) {
    const auto asset = Engine::Resources::Load<LevelDataObject>("Levels/Chapter1/lv01/Level");
    ASSERT_TRUE(asset);
    EXPECT_EQ(asset->PathFather(), "Chapter1");
    const auto& level = asset->CurrentData();
    EXPECT_EQ(level, asset->CurrentData()); // the same record every time
    EXPECT_EQ(level->identifier, "lv01");
    EXPECT_EQ(level->musicName, "LV01");
    EXPECT_EQ(level->previewBpm.x, 120.0f);
    EXPECT_EQ(level->previewBpm.y, 140.0f);
    EXPECT_EQ(level->backGroundType, LevelBackGroundType::Hyper);
    EXPECT_TRUE(level->isOfficial);
    // 15 is 1 + 2 + 4 + 8: Easy, Parallel, Rhythm and Havoc, without Error.
    EXPECT_EQ(level->levelHarder, static_cast<LevelHarder>(15));
    EXPECT_EQ(level->levelHarderDefault, LevelHarder::Easy | LevelHarder::Parallel);
    EXPECT_EQ(level->charterName.size(), 5u);
    EXPECT_EQ(level->levelDifficulty[2], 7.5f);
    // ASSERT here, not EXPECT, because the lines below index into the vector and would read past
    // its end if it were empty.
    ASSERT_EQ(level->unlockLogics.size(), 1u);
    EXPECT_FALSE(level->unlockLogics[0].allAnd);
    ASSERT_EQ(level->unlockLogics[0].logics.size(), 1u);
    EXPECT_EQ(level->unlockLogics[0].logics[0].logic, ORVANE::Global::UnlockLogic::LogicType::NumericalCost);
    EXPECT_EQ(level->unlockLogics[0].logics[0].comparison,
              ORVANE::Global::UnlockLogic::ComparisonType::OverThanOrEquals);
    EXPECT_EQ(level->unlockLogics[0].logics[0].value, "100");
}

TEST_F(ContentAssetsTest, TablesJudgementsAndSkins) {
    const auto numbers = Engine::Resources::Load<NumericalConfigsObject>("DataAssets/GlobalNumericalConfigs");
    ASSERT_TRUE(numbers);
    ASSERT_EQ(numbers->mirrorLevelConfig.size(), 2u);
    EXPECT_EQ(numbers->mirrorLevelConfig[1].expBegin, 100);
    // Index 1 is the integer part of a difficulty, so these rewards go with values from 1 up to
    // but not including 2.
    EXPECT_EQ(numbers->resultRewardConfig.prismRewardsList[1].firstRewards, 20);
    EXPECT_EQ(numbers->resultRewardConfig.prismRewardsRate.size(), 8u);
    EXPECT_EQ(numbers->resultRewardConfig.expRewardsList[7].continueRewards, 14);

    const auto judgement = Engine::Resources::Load<JudgementDataObject>("DataAssets/Judgement");
    ASSERT_TRUE(judgement);
    EXPECT_EQ(judgement->CurrentData(), judgement->judgementData);
    EXPECT_EQ(judgement->CurrentData()->UpSideRange(), 0.5f);
    EXPECT_EQ(judgement->CurrentData()->DownSideRange(), -1.5f);
    EXPECT_EQ(judgement->CurrentData()->JudgeWidthOffset(), 0.4f);
    const auto old = Engine::Resources::Load<JudgementDataObject>("DataAssets/JudgementOld");
    ASSERT_TRUE(old);
    // UpSideRange() returns heightRange.x, so the value must have arrived there whichever field
    // name the asset uses.
    EXPECT_EQ(old->CurrentData()->UpSideRange(), 0.25f);

    const auto skin = Engine::Resources::Load<GameSkinDataObject>("Skins/[ INFO ]/Neon");
    ASSERT_TRUE(skin);
    EXPECT_EQ(skin->CurrentData()->skinIdentifier, "Neon");
    EXPECT_TRUE(skin->CurrentData()->bgAppliqueMulti);
    EXPECT_EQ(skin->CurrentData()->holdAppliqueAlpha, 0.6f);
}

TEST_F(ContentAssetsTest, AMistypedFieldFailsTheLoadNamingAssetAndField) {
    // Must exist before the load whose errors it is to record.
    Engine::LogCapture log;
    EXPECT_FALSE(Engine::Resources::Load<JudgementDataObject>("DataAssets/JudgementBad"));
    EXPECT_TRUE(log.ContainsError("DataAssets/JudgementBad"));
    EXPECT_TRUE(log.ContainsError("judgementData.preciseRange"));
}

TEST_F(ContentAssetsTest, VibrationKeysAreUniqueAtLoad) {
    const auto vibration = Engine::Resources::Load<VibrationDataObject>("DataAssets/Vibration");
    ASSERT_TRUE(vibration);
    const auto volumes = vibration->JudgeNoteHapticVolumes();
    for (const char* key : {"Click", "Drag", "DFlick", "Hold", "Flick"}) {
        EXPECT_TRUE(volumes.contains(key)) << key;
    }
    EXPECT_EQ(volumes.at("Hold").sharpness, 0.25f);

    // Opened after the good load, so it records only the refused one.
    Engine::LogCapture log;
    EXPECT_FALSE(Engine::Resources::Load<VibrationDataObject>("DataAssets/VibrationTwice"));
    // The path counts from 0, so the error must point at the third entry; the key itself is
    // checked next, in quotes.
    EXPECT_TRUE(log.ContainsError("judgeNoteVibration.volumes[2].key"));
    EXPECT_TRUE(log.ContainsError("\"Click\""));
}

TEST_F(ContentAssetsTest, HitEffectPoolsAndSheetLayoutsAreCheckedAtLoad) {
    Engine::LogCapture log;
    EXPECT_FALSE(Engine::Resources::Load<HitEffectDataObject>("DataAssets/HitEffectNegativePool"));
    EXPECT_TRUE(log.ContainsError("effects[1].poolSize"));
    // The same capture serves both loads, so the field path is what tells their errors apart.
    EXPECT_FALSE(Engine::Resources::Load<HitEffectDataObject>("DataAssets/HitEffectNoRows"));
    EXPECT_TRUE(log.ContainsError("effects[0].rows"));
}

TEST_F(ContentAssetsTest, AFolderOfMixedAssetsLoadsEveryKind) {
    Engine::LogCapture log;
    // LoadAll() picks by type: the same folder gives two levels here and one chapter below, and
    // assets of the other kind must be passed over without an error.
    const auto levels = Engine::Resources::LoadAll<LevelDataObject>("Levels");
    EXPECT_EQ(levels.size(), 2u);
    EXPECT_EQ(Engine::Resources::LoadAll<ChapterDataObject>("Levels").size(), 1u);
    EXPECT_EQ(log.Count(Engine::LogType::Error), 0u);
}
