/*
 * Checks what is open to the player and what opening it costs. Chapters, difficulties and hit
 * sounds are asked for directly, while UnlockLogicGroup combines single conditions with AND or OR,
 * collects the costs that hold in an AfterCheck and pays them when the group passes. Balances,
 * experience and results are static state shared by these classes, so the fixture sets
 * configuration and content first and each test then sets the figures it needs. The last test
 * follows the chapter, level and record being played.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/levels/ChapterDataObject.h"
#include "data/levels/LevelDataHelper.h"
#include "data/levels/LevelDataObject.h"
#include "engine/core/Config.h"
#include "engine/resources/Resources.h"
#include "services/global/GlobalNumericalSystem.h"
#include "services/global/GlobalResultSave.h"
#include "services/global/GlobalUnlockSystem.h"
#include "services/global/OrvPrefs.h"
#include "services/global/UnlockLogicGroup.h"
#include "services/language/LanguageManager.h"

using ORVANE::Data::LevelData;
using ORVANE::Data::LevelDataHelper;
using ORVANE::Data::LevelHarder;
using ORVANE::Data::Records::ScoreRecord;
using ORVANE::Global::GlobalNumericalSystem;
using ORVANE::Global::GlobalResultSave;
using ORVANE::Global::GlobalUnlockSystem;
using ORVANE::Global::OrvPrefs;
using ORVANE::Global::UnlockLogic;
using ORVANE::Global::UnlockLogicGroup;
using ORVANE::Language::LanguageManager;
using ORVANE::Language::LanguageType;
using Logic = UnlockLogic::LogicType;
using Comparison = UnlockLogic::ComparisonType;

namespace {

class GlobalUnlockSystemTest : public testing::Test {
protected:
    // Keywords are loaded while the root points at the source content, and only then does the root
    // move to the small test chapter. Swapping these steps would look for the English texts among
    // the test levels. The list settings are JSON arrays held as text.
    void SetUp() override {
        Engine::Config::Set("NumericalRecordKey", "UnlockTestKey");
        Engine::Config::Set("NumericalPrismFactor", "3");
        Engine::Config::Set("NumericalFluidiumFactor", "5");
        Engine::Config::Set("NumericalExpFactor", "7");
        Engine::Config::Set("CollaborationChapters", R"(["CollabOne", "CollabTwo", "CollabThree"])");
        Engine::Config::Set("SpecialLevels", R"(["Echo_Shard"])");
        Engine::Resources::SetRoot(ORVANE_SOURCE_CONTENT);
        LanguageManager::LoadKeyword(LanguageType::English);
        // Chapter Story: Lumen (offers EZ PL OV HC, EZ and PL open), Echo_Shard (all four open), Nova (EZ PL).
        Engine::Resources::SetRoot(std::string(ORVANE_TEST_DIR) + "/content-progress");
    }

    // Loads a level of the Story chapter by id. Repeated calls give the same LevelData object,
    // which the pointer comparison in the next-level test relies on, so a change made through one
    // result shows in the others.
    static std::shared_ptr<LevelData> Level(const std::string& id) {
        return Engine::Resources::Load<ORVANE::Data::DataAssets::LevelDataObject>("Levels/Story/" + id + "/Level")
            ->CurrentData();
    }

    // Builds a condition that spends an amount. The amount travels as text, as in the Reached
    // conditions, because UnlockLogic has one value member for both kinds.
    static UnlockLogic Cost(const std::string& target, int value) {
        return UnlockLogic{Logic::NumericalCost, target, Comparison::OverThanOrEquals, std::to_string(value)};
    }
    static UnlockLogic Reached(const std::string& target, Comparison comparison, const std::string& value) {
        return UnlockLogic{Logic::NumericalReached, target, comparison, value};
    }

    // Sets the three figures in memory without saving them; the end of the cost test depends on
    // that difference.
    static void Balances(int prism, int fluidium, int exp) {
        GlobalNumericalSystem::SetCurrentPrism(prism);
        GlobalNumericalSystem::SetCurrentFluidium(fluidium);
        GlobalNumericalSystem::SetCurrentExp(exp);
    }

    // Records a perfect four-note play. The key is the level id, an underscore and the number of
    // the difficulty, so Echo_Shard_8 is Havoc on Echo_Shard. The commit hands over the record and
    // the push then refers to it by key alone, so both need the same key, in this order.
    static void PlayAllPrecise(const std::string& key) {
        auto record = std::make_shared<ScoreRecord>(4);
        for (int i = 0; i < 4; ++i) {
            record->AddScoreRecord(ScoreRecord::HitAccuracy::Precise);
        }
        GlobalResultSave::CommitPerformance(key, record);
        GlobalResultSave::PushPerformance(key);
    }
};

} // namespace

TEST_F(GlobalUnlockSystemTest, ChaptersOpenByNameOrOnceSetForAChapterTheBuildKnows) {
    // None of these was set as unlocked. CollabTwo is open because the fixture lists it in
    // CollaborationChapters.
    for (const char* id : {"Chapter1", "Develop", "PackElec", "CollabTwo"}) {
        EXPECT_TRUE(GlobalUnlockSystem::IsChapterUnlocked(id)) << id;
    }
    EXPECT_FALSE(GlobalUnlockSystem::IsChapterUnlocked("chapter1")); // ordinal
    EXPECT_FALSE(GlobalUnlockSystem::IsChapterUnlocked("Story"));
    // Setting Story twice leaves one entry, and an unknown chapter is dropped instead of being
    // stored for later.
    GlobalUnlockSystem::SetChapterUnlocked("Story");
    EXPECT_TRUE(GlobalUnlockSystem::IsChapterUnlocked("Story"));
    GlobalUnlockSystem::SetChapterUnlocked("Story");
    GlobalUnlockSystem::SetChapterUnlocked("Elsewhere"); // not a chapter of this build
    EXPECT_FALSE(GlobalUnlockSystem::IsChapterUnlocked("Elsewhere"));
    EXPECT_EQ(GlobalUnlockSystem::ChapterUnlockedList(), std::vector<std::string>{"Story"});
    EXPECT_EQ(OrvPrefs::CurrentPrefs().JsonDict.at(GlobalUnlockSystem::ChapterPrefsKey()), "[\n  \"Story\"\n]");
}

TEST_F(GlobalUnlockSystemTest, DifficultiesOpenFromTheDefaultsAndOnceSet) {
    const auto lumen = Level("Lumen");
    EXPECT_TRUE(GlobalUnlockSystem::IsLevelUnlocked(*lumen, LevelHarder::Easy));
    EXPECT_TRUE(GlobalUnlockSystem::IsLevelUnlocked(*lumen, LevelHarder::Easy | LevelHarder::Parallel));
    EXPECT_FALSE(GlobalUnlockSystem::IsLevelUnlocked(*lumen, LevelHarder::Havoc));
    // Opening Havoc adds its flag to the level's own set; Easy and Parallel stay open, as the
    // combined value below shows.
    GlobalUnlockSystem::SetLevelUnlocked(*lumen, LevelHarder::Havoc);
    EXPECT_TRUE(GlobalUnlockSystem::IsLevelUnlocked(*lumen, LevelHarder::Havoc));
    EXPECT_EQ(lumen->UnlockedHarder(), LevelHarder::Easy | LevelHarder::Parallel | LevelHarder::Havoc);
}

TEST_F(GlobalUnlockSystemTest, ASpecialLevelOpensOnADifficultyOncePlayed) {
    const auto echo = Level("Echo_Shard");
    echo->SetUnlockedHarder(LevelHarder::Easy); // its defaults would open everything
    EXPECT_FALSE(GlobalUnlockSystem::IsLevelUnlocked(*echo, LevelHarder::Havoc));
    // A play on Havoc opens Havoc alone. Rhythm stays closed, so the play is looked up per
    // difficulty and not per level.
    PlayAllPrecise("Echo_Shard_8");
    EXPECT_TRUE(GlobalUnlockSystem::IsLevelUnlocked(*echo, LevelHarder::Havoc));
    EXPECT_FALSE(GlobalUnlockSystem::IsLevelUnlocked(*echo, LevelHarder::Rhythm));
    const auto lumen = Level("Lumen"); // not special: a play opens nothing
    PlayAllPrecise("Lumen_8");
    EXPECT_FALSE(GlobalUnlockSystem::IsLevelUnlocked(*lumen, LevelHarder::Havoc));
}

TEST_F(GlobalUnlockSystemTest, HitSoundsOpenPerNoteType) {
    for (const char* type : {"Click", "Drag", "Flick"}) {
        EXPECT_TRUE(GlobalUnlockSystem::IsHitSoundUnlocked("Annular", type));
        EXPECT_TRUE(GlobalUnlockSystem::IsHitSoundUnlocked("Default", type));
    }
    EXPECT_FALSE(GlobalUnlockSystem::IsHitSoundUnlocked("Chime", "Drag"));
    // Setting the same pair twice must store it once. The stored name joins sound and note type,
    // so Chime_Drag says nothing about Chime for Click.
    GlobalUnlockSystem::SetHitSoundUnlocked("Chime", "Drag");
    GlobalUnlockSystem::SetHitSoundUnlocked("Chime", "Drag");
    EXPECT_TRUE(GlobalUnlockSystem::IsHitSoundUnlocked("Chime", "Drag"));
    EXPECT_FALSE(GlobalUnlockSystem::IsHitSoundUnlocked("Chime", "Click"));
    EXPECT_EQ(OrvPrefs::GetClass(GlobalUnlockSystem::HitSoundPrefsKey(), std::vector<std::string>{}),
              std::vector<std::string>{"Chime_Drag"});
}

// Each cost is checked against the balance left by the costs before it. With 150 Prism and two
// costs of 100, the first holds and leaves 50, so the second fails. Under AND nothing is paid and
// 150 remains; under OR the first cost is enough and is paid, leaving 50. When several costs hold
// under OR, all of them are paid: 150 and 50 become 50 and 30.
TEST_F(GlobalUnlockSystemTest, CostsAreCheckedInOrderAgainstWhatEarlierCostsLeave) {
    struct Case {
        const char* name;
        std::vector<UnlockLogic> logics;
        bool allAnd;
        int prism, fluidium;
        bool passes;
        std::string message;
        int prismAfter, fluidiumAfter;
    };
    // The message names the failed conditions by position and is empty when the group passes. An
    // empty group does not pass even under AND, and leaves the message empty. A cost whose target
    // is not a currency cannot be met.
    const std::vector<Case> cases = {
        {"two costs over the balance, AND",
         {Cost("Prism", 100), Cost("Prism", 100)},
         true,
         150,
         0,
         false,
         "Not yet met: Condition ②",
         150,
         0},
        {"two costs within the balance, AND", {Cost("Prism", 100), Cost("Prism", 100)}, true, 250, 0, true, "", 50, 0},
        {"two costs over the balance, OR", {Cost("Prism", 100), Cost("Prism", 100)}, false, 150, 0, true, "", 50, 0},
        {"two currencies, AND",
         {Cost("Prism", 100), Cost("Fluidium", 200)},
         true,
         150,
         50,
         false,
         "Not yet met: Condition ②",
         150,
         50},
        {"two currencies, OR", {Cost("Prism", 100), Cost("Fluidium", 200)}, false, 150, 50, true, "", 50, 50},
        {"both currencies held, OR pays both",
         {Cost("Prism", 100), Cost("Fluidium", 20)},
         false,
         150,
         50,
         true,
         "",
         50,
         30},
        {"neither holds, OR",
         {Cost("Prism", 100), Cost("Fluidium", 200)},
         false,
         10,
         10,
         false,
         "Not yet met: Condition ①, Condition ②",
         10,
         10},
        {"one condition fails", {Cost("Fluidium", 30)}, true, 0, 20, false, "Not yet met: Condition ①", 0, 20},
        {"a cost of no currency", {Cost("MirrorLevel", 1)}, true, 0, 0, false, "Not yet met: Condition ①", 0, 0},
        {"empty group", {}, true, 500, 500, false, "", 500, 500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Balances(c.prism, c.fluidium, 0);
        const UnlockLogicGroup group{c.logics, c.allAnd};
        // A value left from before must be overwritten, even when there is nothing to report.
        std::string message = "stale";
        EXPECT_EQ(group.ExecuteLogics(message), c.passes);
        EXPECT_EQ(message, c.message);
        EXPECT_EQ(GlobalNumericalSystem::CurrentPrism(), c.prismAfter);
        EXPECT_EQ(GlobalNumericalSystem::CurrentFluidium(), c.fluidiumAfter);
    }
    // Payments are saved.
    OrvPrefs::InitPrefs();
    // The later cases set other balances, up to 500 and 500, but paid nothing. Reloading therefore
    // brings back the state after the last payment, 50 Prism and 30 Fluidium, which shows that
    // paying saves and setting does not.
    GlobalNumericalSystem::Init();
    EXPECT_EQ(GlobalNumericalSystem::CurrentPrism(), 50);
    EXPECT_EQ(GlobalNumericalSystem::CurrentFluidium(), 30);
}

TEST_F(GlobalUnlockSystemTest, ReachedConditionsCompareFigures) {
    // 350 experience lies between the rows at 300 and 600. Levels count from 0, so the row at 300
    // is level 2.
    Balances(120, -3, 350); // mirror level 2 (rows at 0, 100, 300, 600)
    struct Case {
        UnlockLogic logic;
        bool holds;
    };
    // The limits are tested from both sides, for example 350 over 349 but not at most 349. IsTrue
    // and IsFalse hold for no figure, so a condition with either one stays unmet.
    const std::vector<Case> cases = {
        {Reached("Prism", Comparison::Equals, "120"), true},
        {Reached("Prism", Comparison::LessThan, "120"), false},
        {Reached("Fluidium", Comparison::LessThan, "0"), true},
        {Reached("Exp", Comparison::OverThan, "349"), true},
        {Reached("Exp", Comparison::LessThanOrEquals, "349"), false},
        {Reached("MirrorLevel", Comparison::OverThanOrEquals, "2"), true},
        {Reached("MirrorLevel", Comparison::OverThanOrEquals, "3"), false},
        {Reached("MirrorLevel", Comparison::IsTrue, "0"), false},
        {Reached("MirrorLevel", Comparison::IsFalse, "0"), false},
        {Reached("Level", Comparison::Equals, "0"), true},     // an unknown target reads 0
        {Reached("Prism", Comparison::Equals, "lots"), false}, // a value that is no number reads 0
    };
    for (const Case& c : cases) {
        UnlockLogic::AfterCheck afterCheck;
        EXPECT_EQ(c.logic.CheckLogic(afterCheck), c.holds) << c.logic.target << " " << c.logic.value;
        // A reached condition only compares; it must leave nothing to be paid afterwards.
        EXPECT_EQ(afterCheck.Count(), 0u);
    }
}

TEST_F(GlobalUnlockSystemTest, MirrorRankConditionTruncatesTheRank) {
    // The threshold is compared with the whole part of the rank: 2.92 counts as 2 and fails, where
    // rounding would give 3 and pass.
    const UnlockLogic atLeastThree = Reached("MirrorRank", Comparison::OverThanOrEquals, "3");
    UnlockLogic::AfterCheck afterCheck;
    // All-Precise plays; each adds its difficulty to the A values, and the best B value is Lumen HC's 26.
    for (const char* key : {"Lumen_8", "Echo_Shard_8", "Lumen_4", "Echo_Shard_4", "Echo_Shard_2", "Nova_2"}) {
        PlayAllPrecise(key);
    }
    // The sum is 73, and 73 / 25 = 2.92.
    EXPECT_NEAR(GlobalResultSave::GetMirrorRank(), 2.92f, 1e-6); // (12 + 11 + 9 + 8 + 4 + 3 + 26) / 25
    EXPECT_FALSE(atLeastThree.CheckLogic(afterCheck));
    // This play adds 2 to the sum, and 75 / 25 is exactly 3, the lowest rank that passes.
    PlayAllPrecise("Lumen_1");
    EXPECT_FLOAT_EQ(GlobalResultSave::GetMirrorRank(), 3.0f);
    EXPECT_TRUE(atLeastThree.CheckLogic(afterCheck));
    // This one adds 5 more: 80 / 25 = 3.2, which still counts as 3.
    PlayAllPrecise("Lumen_2");
    EXPECT_NEAR(GlobalResultSave::GetMirrorRank(), 3.2f, 1e-6);
    EXPECT_TRUE(atLeastThree.CheckLogic(afterCheck));
}

TEST_F(GlobalUnlockSystemTest, GroupTextsInEnglish) {
    // AuroraDrift belongs to the source content, so the root moves back there for this test.
    Engine::Resources::SetRoot(ORVANE_SOURCE_CONTENT);
    const auto aurora =
        Engine::Resources::Load<ORVANE::Data::DataAssets::LevelDataObject>("Levels/Chapter1/AuroraDrift/Level")
            ->CurrentData();
    EXPECT_EQ(aurora->unlockLogics.at(LevelDataHelper::Index(LevelHarder::Havoc)).ToString(),
              "Condition ①: Spend 200 Prism\nor\nCondition ②: Mirror Rank at least 3\n");

    const UnlockLogicGroup both{{Reached("Exp", Comparison::LessThan, "10"), Cost("Fluidium", 5)}, true};
    EXPECT_EQ(both.ToString(), "Condition ①: Exp below 10\nand\nCondition ②: Spend 5 Fluidium\n");
    EXPECT_EQ(UnlockLogicGroup{}.ToString(), "");
    // The index counts from 0 while the printed number counts from 1, so 2 gives the third sign.
    EXPECT_EQ(UnlockLogicGroup::GetConditionNumber(2), "Condition ③");
    UnlockLogic unknown = Cost("Prism", 1);
    // A logic type without a case of its own still prints something and fails its check, so such a
    // condition does not open anything.
    unknown.logic = static_cast<Logic>(7);
    EXPECT_EQ(unknown.ToString(), "<UNKNOWN>");
    UnlockLogic::AfterCheck afterCheck;
    EXPECT_FALSE(unknown.CheckLogic(afterCheck));
}

TEST_F(GlobalUnlockSystemTest, PlayingValuesAndTheNextLevel) {
    const auto chapter =
        Engine::Resources::Load<ORVANE::Data::DataAssets::ChapterDataObject>("Levels/[ INFO ]/Story")->CurrentData();
    const auto lumen = Level("Lumen");
    // Before a chapter is put, no level counts as part of it and the index is -1.
    EXPECT_FALSE(GlobalUnlockSystem::CheckLevel(*lumen));
    EXPECT_EQ(GlobalUnlockSystem::GetIndex(*lumen), -1);
    GlobalUnlockSystem::PutChapter(chapter);
    // The second put moves the first value into the last-played slot, even though both are the
    // same chapter.
    GlobalUnlockSystem::PutChapter(chapter);
    EXPECT_EQ(GlobalUnlockSystem::LastPlayedChapter(), chapter);
    EXPECT_TRUE(GlobalUnlockSystem::CheckLevel(*lumen));
    // Levels follow the chapter's order: Lumen, Echo_Shard, Nova. The last one has no next level,
    // and neither does a level that is not in the chapter.
    EXPECT_EQ(GlobalUnlockSystem::NextLevel(*lumen), Level("Echo_Shard"));
    EXPECT_EQ(GlobalUnlockSystem::NextLevel(*Level("Nova")), nullptr);
    LevelData stranger;
    EXPECT_EQ(GlobalUnlockSystem::NextLevel(stranger), nullptr);

    const auto record = std::make_shared<ScoreRecord>(1);
    GlobalUnlockSystem::PutLevel(lumen);
    GlobalUnlockSystem::PutScoreRecord(record);
    EXPECT_EQ(GlobalUnlockSystem::PlayingLevel(), lumen);
    EXPECT_EQ(GlobalUnlockSystem::PlayingRecord(), record);
    // One put fills only the playing slot; with no earlier record there is nothing to move to last
    // played.
    EXPECT_EQ(GlobalUnlockSystem::LastPlayedRecord(), nullptr);
}
