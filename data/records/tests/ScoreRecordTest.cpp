/*
 * Checks how ScoreRecord turns judgement counts into a score, grade, combo state, accuracy, rank
 * and JSON. Records are built in two ways: Make writes the counters directly for the pure
 * conversions, while the combo and JSON tests replay judgements through AddScoreRecord, followed
 * by ToCombo(true) where the best combo matters. Many expectations are exact float or text values,
 * so a change of arithmetic order, rounding or key order shows up here even when the result looks
 * equivalent.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <vector>

#include "data/records/ScoreRecord.h"

using ORVANE::Data::Records::ScoreRecord;
using ORVANE::Gameplay::Managers::HitAccuracy;
using ResultLevel = ScoreRecord::ResultLevel;
using ComboState = ScoreRecord::ComboState;

namespace {

// Bypasses AddScoreRecord, so LastCombo and MaxCombo keep their constructed values. The counts
// need not add up to notes; the tests for an unplayed record and for zero notes rely on that.
ScoreRecord Make(int notes, int precise, int great, int blur, int miss) {
    ScoreRecord record(notes);
    record.Precise = precise;
    record.Great = great;
    record.Blur = blur;
    record.Miss = miss;
    return record;
}

} // namespace

// The expected scores fit (2000000 * precise + 1500000 * great + 400000 * blur) / notes, with a
// miss adding nothing. For 10 notes judged 7/1/1/1 that is (14000000 + 1500000 + 400000) / 10 =
// 1590000, which single precision yields as 1589999.875.
TEST(ScoreRecordTest, ScoreGradeComboAndAccuracyTable) {
    struct Case {
        int notes, precise, great, blur, miss;
        float score;
        int fixed;
        const char* text;
        ResultLevel grade;
        ComboState combo;
    };
    // The two rows with 7 notes pin the rounding of exact halves to the even neighbour: 1928571.5
    // becomes 1928572, but 1571428.5 becomes 1571428. Once a blur or miss is present the combo
    // state depends on the grade: A gives AllClear, C and False give Failed. The first row has no
    // judgement yet and still counts as AllPrecise.
    const Case cases[] = {
        {1, 0, 0, 0, 0, 0.0f, 0, "0000000", ResultLevel::False, ComboState::AllPrecise},
        {1, 1, 0, 0, 0, 2000000.0f, 2000000, "2000000", ResultLevel::Ov, ComboState::AllPrecise},
        {1000, 999, 1, 0, 0, 1999500.0f, 1999500, "1999500", ResultLevel::Exp, ComboState::FullCombo},
        {1000, 990, 10, 0, 0, 1995000.0f, 1995000, "1995000", ResultLevel::Exp, ComboState::FullCombo},
        {1000, 1000, 0, 0, 0, 2000000.0f, 2000000, "2000000", ResultLevel::Ov, ComboState::AllPrecise},
        {7, 6, 1, 0, 0, 1928571.5f, 1928572, "1928572", ResultLevel::S, ComboState::FullCombo},
        {7, 1, 6, 0, 0, 1571428.5f, 1571428, "1571428", ResultLevel::C, ComboState::FullCombo},
        {10, 7, 1, 1, 1, 1589999.875f, 1590000, "1590000", ResultLevel::C, ComboState::Failed},
        {10, 9, 0, 1, 0, 1839999.875f, 1840000, "1840000", ResultLevel::A, ComboState::AllClear},
        {10, 8, 0, 0, 2, 1600000.0f, 1600000, "1600000", ResultLevel::C, ComboState::Failed},
        {5, 0, 0, 0, 5, 0.0f, 0, "0000000", ResultLevel::False, ComboState::Failed},
    };
    for (const Case& c : cases) {
        const ScoreRecord record = Make(c.notes, c.precise, c.great, c.blur, c.miss);
        SCOPED_TRACE(testing::Message() << c.notes << " notes " << c.precise << "/" << c.great << "/" << c.blur << "/"
                                        << c.miss);
        // Compared exactly, not within a tolerance, because the fixed score is sensitive to the
        // last fraction of the float.
        EXPECT_EQ(record.ToScore(), c.score);
        EXPECT_EQ(record.ToFixedScore(), c.fixed);
        EXPECT_EQ(record.ToString(), c.text);
        EXPECT_EQ(record.ToResultLevel(), c.grade);
        EXPECT_EQ(record.ToComboState(), c.combo);
    }
}

// Each threshold is tested together with the value one below it, such as 1990000 for Exp and
// 1989999 for Ex. Values above the maximum stay Ov and negative ones fall to False.
TEST(ScoreRecordTest, GradeThresholdsAreInclusive) {
    const std::pair<int, ResultLevel> table[] = {
        {2000001, ResultLevel::Ov},  {2000000, ResultLevel::Ov}, {1999999, ResultLevel::Exp},
        {1990000, ResultLevel::Exp}, {1989999, ResultLevel::Ex}, {1960000, ResultLevel::Ex},
        {1959999, ResultLevel::S},   {1900000, ResultLevel::S},  {1899999, ResultLevel::A},
        {1800000, ResultLevel::A},   {1799999, ResultLevel::B},  {1650000, ResultLevel::B},
        {1649999, ResultLevel::C},   {1500000, ResultLevel::C},  {1499999, ResultLevel::False},
        {0, ResultLevel::False},     {-5, ResultLevel::False},
    };
    for (const auto& [score, grade] : table) {
        EXPECT_EQ(ScoreRecord::ResultLevelOf(score), grade) << score;
    }
}

// Without notes there is nothing to divide by, so the result must be zero even when judgements
// were counted, as in the second record with 3 precise and 1 great.
TEST(ScoreRecordTest, ANoteCountOfZeroOrBelowScoresZero) {
    for (const int notes : {0, -3}) {
        const ScoreRecord untouched = Make(notes, 0, 0, 0, 0);
        const ScoreRecord played = Make(notes, 3, 1, 0, 0);
        for (const ScoreRecord* record : {&untouched, &played}) {
            EXPECT_EQ(record->ToScore(), 0.0f);
            EXPECT_EQ(record->ToFixedScore(), 0);
            EXPECT_EQ(record->ToString(), "0000000");
            EXPECT_EQ(record->ToResultLevel(), ResultLevel::False);
        }
    }
}

// After each step LastCombo is 1, 2, 0, 1, so ToCombo(true) leaves MaxCombo at 2, while
// ToCombo(false) returns the running combo of 1. Blur breaks a combo just as Miss does. The judged
// count reaches 6 on a record made for 4 notes, so it is not capped.
TEST(ScoreRecordTest, CombosFollowJudgementsAndToCombo) {
    ScoreRecord record(4);
    const HitAccuracy plays[] = {HitAccuracy::Precise, HitAccuracy::Precise, HitAccuracy::Miss, HitAccuracy::Precise};
    for (const HitAccuracy accuracy : plays) {
        record.AddScoreRecord(accuracy);
        record.ToCombo(true);
    }
    EXPECT_EQ(record.LastCombo, 1);
    EXPECT_EQ(record.MaxCombo, 2);
    EXPECT_EQ(record.JudgedNoteCount(), 4);
    EXPECT_EQ(record.ToCombo(false), 1);

    record.AddScoreRecord(static_cast<HitAccuracy>(9)); // unknown judgements change nothing
    record.AddScoreRecord(HitAccuracy::Great);
    record.AddScoreRecord(HitAccuracy::Blur);
    EXPECT_EQ(record.LastCombo, 0);
    EXPECT_EQ(record.MaxCombo, 2); // only ToCombo raises it
    EXPECT_EQ(record.JudgedNoteCount(), 6);
    EXPECT_EQ(record.Great, 1);
    EXPECT_EQ(record.Blur, 1);
}

// One precise and one great out of 100 notes score only 35000, yet the state is FullCombo because
// nothing broke the combo. The blur makes the grade count: 39000 is far below 1500000, hence
// Failed.
TEST(ScoreRecordTest, ComboStateDescribesTheNotesJudgedSoFar) {
    ScoreRecord record(100);
    record.AddScoreRecord(HitAccuracy::Precise);
    EXPECT_EQ(record.ToComboState(), ComboState::AllPrecise);
    record.AddScoreRecord(HitAccuracy::Great);
    EXPECT_EQ(record.ToComboState(), ComboState::FullCombo); // whatever the grade
    record.AddScoreRecord(HitAccuracy::Blur);
    EXPECT_EQ(record.ToComboState(), ComboState::Failed); // the grade divides by all 100 notes
}

// A great counts half: 1 precise, 2 great and 1 blur give (1 + 2 * 0.5) / 4 = 0.5. A record with
// nothing judged gives 0, not a division by zero.
TEST(ScoreRecordTest, AccuracyCountsBlurAndMissOnlyInTheDivisor) {
    EXPECT_EQ(Make(1, 0, 0, 0, 0).ToAccuracy(), 0.0f);
    EXPECT_EQ(Make(1, 1, 0, 0, 0).ToAccuracy(), 1.0f);
    EXPECT_EQ(Make(4, 1, 2, 1, 0).ToAccuracy(), 0.5f);
    EXPECT_EQ(Make(5, 4, 0, 0, 1).ToAccuracy(), 0.8f);
}

TEST(ScoreRecordTest, MirrorRankParameters) {
    const ScoreRecord eighty = Make(5, 4, 0, 0, 1);
    // The tolerance of 1e-9 is tighter than the 2.861e-7 by which the expected value exceeds 3.6,
    // so doing the calculation in another precision fails here.
    EXPECT_NEAR(eighty.ToMirrorRankParamA(10.0f), 3.6000002861, 1e-9);
    EXPECT_EQ(eighty.ToMirrorRankParamB(10.0f), 0.0);
    EXPECT_EQ(Make(5, 3, 0, 0, 2).ToMirrorRankParamA(10.0f), 0.0); // accuracy 0.6

    const ScoreRecord perfect = Make(1, 1, 0, 0, 0);
    EXPECT_EQ(perfect.ToMirrorRankParamA(0.5f), 0.0);
    EXPECT_EQ(perfect.ToMirrorRankParamB(0.5f), 0.0);
    EXPECT_EQ(perfect.ToMirrorRankParamA(10.0f), 10.0);
    EXPECT_EQ(perfect.ToMirrorRankParamB(10.0f), 22.0);
    const std::vector<double> a{10.0};
    const std::vector<double> b{22.0};
    // The divisor is 25 even for a single pair of entries: (10 + 22) / 25 = 1.28.
    EXPECT_FLOAT_EQ(ScoreRecord::CalculateMirrorRank(a, b), 1.28f);
}

// The A values are pushed in ascending order, so taking the first 24 would sum to 300 instead of
// 444. From the B list only the largest value, 6, is added, giving 450 / 25 = 18. Empty lists give
// 0.
TEST(ScoreRecordTest, MirrorRankTakesThe24LargestAValues) {
    EXPECT_EQ(ScoreRecord::CalculateMirrorRank({}, {}), 0.0f);
    std::vector<double> a;
    for (int i = 1; i <= 30; ++i) {
        a.push_back(static_cast<double>(i)); // 7 .. 30 count: sum 444
    }
    const std::vector<double> b{1.0, 6.0, 3.0};
    EXPECT_EQ(ScoreRecord::CalculateMirrorRank(a, b), static_cast<float>((444.0 + 6.0) / 25.0));
    EXPECT_EQ(a.front(), 1.0); // the caller's list is not reordered
}

// Eight precise and one great build a combo of 9, then the miss resets the running one, which
// explains lc 0 beside mc 9.
TEST(ScoreRecordTest, JsonFormWithShortKeysRoundTrips) {
    ScoreRecord record(10);
    for (int i = 0; i < 8; ++i) {
        record.AddScoreRecord(HitAccuracy::Precise);
        record.ToCombo(true);
    }
    record.AddScoreRecord(HitAccuracy::Great);
    record.ToCombo(true);
    record.AddScoreRecord(HitAccuracy::Miss);
    record.ToCombo(true);
    record.IsPlayed = true;
    // ordered_json keeps the order in which keys were inserted, whereas plain json sorts them, so
    // this text also fixes the key order.
    const std::string text = nlohmann::ordered_json(record).dump();
    EXPECT_EQ(text, "{\"lc\":0,\"mc\":9,\"ex\":8,\"dv\":1,\"ht\":0,\"ak\":1,\"pd\":true,\"NoteCount\":10,"
                    "\"JudgedNoteCount\":10}");

    const auto back = nlohmann::ordered_json::parse(text).get<ScoreRecord>();
    EXPECT_EQ(nlohmann::ordered_json(back).dump(), text);

    // Missing keys leave the defaults and unknown keys are ignored. The stored JudgedNoteCount of
    // 99 is not read back: the count comes from the judgements, here 3. A value of the wrong type
    // throws instead of being skipped.
    const auto partial =
        nlohmann::json::parse(R"({"ex":3,"JudgedNoteCount":99,"other":"x","NoteCount":4})").get<ScoreRecord>();
    EXPECT_EQ(partial.Precise, 3);
    EXPECT_EQ(partial.NoteCount, 4);
    EXPECT_EQ(partial.JudgedNoteCount(), 3);
    EXPECT_FALSE(partial.IsPlayed);
    EXPECT_EQ(partial.MaxCombo, 0);
    EXPECT_THROW(nlohmann::json::parse(R"({"pd":"yes"})").get<ScoreRecord>(), nlohmann::json::exception);
}
