/*
 * Checks how results of played levels become best performances, how these are stored and what is
 * calculated from them. A record is first committed under a key such as "Lumen_8", then pushed,
 * which makes it the best one unless a higher score is already there. Saving writes the best
 * performances as encrypted JSON into the preferences, and refreshing rebuilds them from that
 * text, dropping whatever was not saved. Mirror rank and chapter counts are derived from the best
 * performances and the sample levels.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Exceptions.h"
#include "engine/device/Application.h"
#include "engine/resources/Resources.h"
#include "services/global/GlobalResultSave.h"
#include "services/global/OrvPrefs.h"
#include "services/utils/tools/StringEncryptor.h"

using ORVANE::Data::LevelHarder;
using ORVANE::Data::Records::ScoreRecord;
using ORVANE::Global::GlobalResultSave;
using ORVANE::Global::OrvPrefs;
using ORVANE::Utils::Tools::StringEncryptor;
using HitAccuracy = ScoreRecord::HitAccuracy;

namespace {

namespace fs = std::filesystem;

class GlobalResultSaveTest : public testing::Test {
protected:
    // Levels Lumen (difficulties 2, 5, 9, 12), Echo_Shard (1, 4, 8, 11) and Nova (0.5, 3; no Rhythm or Havoc).
    void SetUp() override { Engine::Resources::SetRoot(std::string(ORVANE_TEST_DIR) + "/content-progress"); }

    // The note count is the sum of the arguments, so every record is fully judged. Hits are added
    // from best to worst, which puts the combo-breaking ones at the end and makes the combo values
    // in the stored JSON predictable.
    static std::shared_ptr<ScoreRecord> Record(int precise, int great = 0, int blur = 0, int miss = 0) {
        auto record = std::make_shared<ScoreRecord>(precise + great + blur + miss);
        for (auto [count, accuracy] : {std::pair{precise, HitAccuracy::Precise}, std::pair{great, HitAccuracy::Great},
                                       std::pair{blur, HitAccuracy::Blur}, std::pair{miss, HitAccuracy::Miss}}) {
            for (int i = 0; i < count; ++i) {
                record->AddScoreRecord(accuracy);
                record->ToCombo(false);
            }
        }
        return record;
    }

    // Commit has to come first, because pushing a key that was never committed throws. The caller
    // keeps its own shared pointer, so tests can compare by identity which record was kept.
    static void Play(const std::string& key, std::shared_ptr<ScoreRecord> record) {
        GlobalResultSave::CommitPerformance(key, std::move(record));
        GlobalResultSave::PushPerformance(key);
    }

    // Reads the preference directly, so it shows what was really saved and not what is held in
    // memory.
    static std::string StoredJson() {
        return StringEncryptor::Decrypt(OrvPrefs::GetString(GlobalResultSave::SaveKey(), ""));
    }
};

} // namespace

TEST_F(GlobalResultSaveTest, NothingStoredGivesUnplayedRecordsAndRankZero) {
    // Null until something loads the dictionary. This must stay the first check, as the rank
    // calculation on the next line triggers the load.
    EXPECT_EQ(GlobalResultSave::BestPerformances(), nullptr);
    EXPECT_FLOAT_EQ(GlobalResultSave::GetMirrorRank(), 0.0f); // loads the dictionary first
    EXPECT_TRUE(GlobalResultSave::IsRefreshed());
    const auto record = GlobalResultSave::FindPerformance("Lumen", LevelHarder::Havoc);
    EXPECT_FALSE(record->IsPlayed);
    EXPECT_EQ(record->NoteCount, 1);
    EXPECT_EQ(record->ToFixedScore(), 0);
    // Looking up an unplayed level returned a placeholder without adding it, so asking for a
    // record does not change what is saved.
    EXPECT_EQ(GlobalResultSave::BestPerformances()->Count(), 0u);
    EXPECT_EQ(GlobalResultSave::SaveKey(), StringEncryptor::Encrypt("Best_Performances"));
    // The suffix is the numeric value of the difficulty flag, 8 for Havoc, and not a position from
    // 0 to 3.
    EXPECT_EQ(GlobalResultSave::PerformanceKey("abc", LevelHarder::Havoc), "abc_8");
}

TEST_F(GlobalResultSaveTest, PushKeepsTheBestAndATieReplaces) {
    const auto first = Record(0, 0, 0, 10); // scores 0
    // Even a score of 0 is taken when the key has no best yet.
    Play("Lumen_8", first);
    EXPECT_TRUE(first->IsPlayed);
    EXPECT_EQ(GlobalResultSave::FindPerformance("Lumen", LevelHarder::Havoc), first); // the committed record itself

    const auto better = Record(8, 2);
    Play("Lumen_8", better);
    EXPECT_EQ(GlobalResultSave::FindPerformance("Lumen_8"), better);

    // The same number of notes with fewer Precise hits scores less. The record still counts as
    // played and remains the last performance, but the best one is untouched.
    const auto lower = Record(5, 5);
    Play("Lumen_8", lower);
    EXPECT_TRUE(lower->IsPlayed);
    EXPECT_EQ(GlobalResultSave::FindPerformance("Lumen_8"), better);
    EXPECT_EQ(GlobalResultSave::LastPerformances().Find("Lumen_8"), lower);

    // Equal in score to the current best but a separate object, so the identity check shows that
    // the newer record took its place.
    const auto tie = Record(8, 2);
    Play("Lumen_8", tie);
    EXPECT_EQ(GlobalResultSave::FindPerformance("Lumen_8"), tie);
}

TEST_F(GlobalResultSaveTest, PushingAKeyNeverCommittedThrows) {
    EXPECT_THROW(GlobalResultSave::PushPerformance("Lumen", LevelHarder::Easy), Engine::KeyNotFoundException);
    GlobalResultSave::CommitPerformance("Lumen", LevelHarder::Easy, Record(3));
    GlobalResultSave::CommitPerformance("Nova", LevelHarder::Parallel, Record(1, 1));
    // Pushes both committed keys in one call. Each is new, so both become best performances.
    GlobalResultSave::PushAllPerformances();
    EXPECT_TRUE(GlobalResultSave::FindPerformance("Lumen_1")->IsPlayed);
    EXPECT_TRUE(GlobalResultSave::FindPerformance("Nova_2")->IsPlayed);
}

TEST_F(GlobalResultSaveTest, StoredJsonUsesPerformanceKeysAndShortMemberNames) {
    // Played in this order so that the JSON shows entries as they were added, with Nova before
    // Lumen. NoteCount is the sum of all hits, here 3 + 1 + 1 + 1 = 6.
    Play("Nova_2", Record(3, 1, 1, 1));
    Play("Lumen_8", Record(2));
    GlobalResultSave::SavePerformances();
    EXPECT_EQ(StoredJson(),
              R"({"Nova_2":{"lc":0,"mc":4,"ex":3,"dv":1,"ht":1,"ak":1,"pd":true,"NoteCount":6,"JudgedNoteCount":6},)"
              R"("Lumen_8":{"lc":2,"mc":2,"ex":2,"dv":0,"ht":0,"ak":0,"pd":true,"NoteCount":2,"JudgedNoteCount":2}})");
}

TEST_F(GlobalResultSaveTest, AnUnchangedDictionaryWritesBackTheSameText) {
    const std::string json =
        R"({"b_4":{"lc":1,"mc":1,"ex":1,"dv":0,"ht":0,"ak":0,"pd":true,"NoteCount":1,"JudgedNoteCount":1},)"
        R"("a_1":{"lc":0,"mc":0,"ex":0,"dv":0,"ht":0,"ak":2,"pd":true,"NoteCount":2,"JudgedNoteCount":2}})";
    // "b_4" stands before "a_1" on purpose: a dictionary that sorted its keys would write a
    // different text. The comparison at the end also needs encryption to give the same output for
    // the same input.
    const std::string stored = StringEncryptor::Encrypt(json);
    OrvPrefs::SetString(GlobalResultSave::SaveKey(), stored);
    GlobalResultSave::RefreshPerformances();
    ASSERT_EQ(GlobalResultSave::BestPerformances()->Count(), 2u);
    EXPECT_EQ(GlobalResultSave::BestPerformances()->Entries()[0].first, "b_4");
    GlobalResultSave::SavePerformances();
    EXPECT_EQ(OrvPrefs::GetString(GlobalResultSave::SaveKey(), ""), stored);
}

TEST_F(GlobalResultSaveTest, RefreshDiscardsUnsavedChanges) {
    Play("Lumen_8", Record(2));
    GlobalResultSave::SavePerformances();
    Play("Nova_1", Record(2));
    // Only the first play was saved, so one entry is left and the second level reads as unplayed
    // again.
    GlobalResultSave::RefreshPerformances();
    EXPECT_EQ(GlobalResultSave::BestPerformances()->Count(), 1u);
    EXPECT_FALSE(GlobalResultSave::FindPerformance("Nova_1")->IsPlayed);
}

TEST_F(GlobalResultSaveTest, ACorruptStoredValueIsKeptAsideAndTheGameStartsEmpty) {
    // Three ways to fail: text that does not decrypt, an entry that is a number instead of an
    // object, and an array where the dictionary should be. Each logs one error and still ends in a
    // refreshed, empty dictionary.
    for (const std::string& stored : {std::string("not a cipher text"), StringEncryptor::Encrypt("{\"a_1\": 5}"),
                                      StringEncryptor::Encrypt("[1, 2]")}) {
        SCOPED_TRACE(stored);
        OrvPrefs::SetString(GlobalResultSave::SaveKey(), stored);
        Engine::LogCapture log;
        GlobalResultSave::RefreshPerformances();
        EXPECT_EQ(log.Count(Engine::LogType::Error), 1u);
        EXPECT_TRUE(GlobalResultSave::IsRefreshed());
        EXPECT_EQ(GlobalResultSave::BestPerformances()->Count(), 0u);
        bool kept = false;
        for (const auto& entry : fs::directory_iterator(Engine::Application::persistentDataPath())) {
            kept |= entry.path().filename().string().starts_with("best-performances-rejected-");
        }
        EXPECT_TRUE(kept);
    }
    Play("Lumen_8", Record(1)); // saving works again
    GlobalResultSave::SavePerformances();
    GlobalResultSave::RefreshPerformances();
    EXPECT_TRUE(GlobalResultSave::FindPerformance("Lumen_8")->IsPlayed);
}

TEST_F(GlobalResultSaveTest, MirrorRankCountsKnownLevelsAndDifficultiesOnly) {
    // An all-Precise play of difficulty d adds ((1 - 0.5) * 2)^2 * d to the A values and (d + 1) * 2 to the B values.
    Play("Echo_Shard_8", Record(10)); // a_b_8 is the level a_b on Havoc: 11
    // Havoc on this level has difficulty 11 and every hit is Precise, so the A value is 1 * 11 =
    // 11 and the B value (11 + 1) * 2 = 24, together 35 / 25 = 1.4. The level name contains an
    // underscore itself, so the difficulty has to be split off at the last one.
    EXPECT_FLOAT_EQ(GlobalResultSave::GetMirrorRank(), (11.0f + 24.0f) / 25.0f);
    Play("Ghost_8", Record(10));  // unknown level
    Play("Lumen_64", Record(10)); // unknown difficulty flag
    Play("Nova_4", Record(10));   // difficulty 0 counts nothing
    EXPECT_FLOAT_EQ(GlobalResultSave::GetMirrorRank(), (11.0f + 24.0f) / 25.0f);
    Play("Lumen_x", Record(10)); // a suffix that is no number counts as Easy: 2
    // Only the A value of 2 is added, giving 37 / 25 = 1.48. The B value of this play, (2 + 1) * 2
    // = 6, does not raise the 24 already counted.
    EXPECT_FLOAT_EQ(GlobalResultSave::GetMirrorRank(), (11.0f + 2.0f + 24.0f) / 25.0f);
}

TEST_F(GlobalResultSaveTest, ChapterComboStatesCountLevelsThatHaveTheDifficulty) {
    Play("Lumen_8", Record(10));        // All Precise
    Play("Echo_Shard_8", Record(9, 1)); // Full Combo
    Play("Nova_2", Record(10));
    using State = ScoreRecord::ComboState;
    struct Case {
        LevelHarder harder;
        State state;
        int reached;
        int total;
    };
    // The total counts levels that offer the difficulty: two for Havoc and Rhythm, since Nova
    // lacks both, and three for Parallel. A better state also satisfies a lower one, so All
    // Precise on Lumen and Full Combo on Echo_Shard make 2 for Full Combo. Nothing was played on
    // Rhythm, and unplayed levels do not count as Failed.
    for (const Case& c :
         {Case{LevelHarder::Havoc, State::AllPrecise, 1, 2}, Case{LevelHarder::Havoc, State::FullCombo, 2, 2},
          Case{LevelHarder::Parallel, State::AllPrecise, 1, 3}, Case{LevelHarder::Rhythm, State::Failed, 0, 2}}) {
        const auto [reached, total] = GlobalResultSave::GetChapterComboStateCount("Story", c.harder, c.state);
        EXPECT_EQ(reached, c.reached) << static_cast<int>(c.harder) << " " << static_cast<int>(c.state);
        EXPECT_EQ(total, c.total) << static_cast<int>(c.harder) << " " << static_cast<int>(c.state);
    }
    // Capture starts after the valid queries, so the single error belongs to the unknown chapter,
    // which yields zeros instead of throwing.
    Engine::LogCapture log;
    const auto [reached, total] =
        GlobalResultSave::GetChapterComboStateCount("NoSuchChapter", LevelHarder::Havoc, State::AllClear);
    EXPECT_EQ(reached, 0);
    EXPECT_EQ(total, 0);
    EXPECT_EQ(log.Count(Engine::LogType::Error), 1u);
}
