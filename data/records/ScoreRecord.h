#pragma once

#include <nlohmann/json_fwd.hpp>

#include <span>
#include <string>

#include "data/records/ObscuredInt.h"
#include "gameplay/managers/HitAccuracy.h"

namespace ORVANE::Data::Records {

// The record of one play of one level at one difficulty, and the home of the play rules: the score on the
// 2,000,000 scale, its integer form and text, the grade, the combo state, the accuracy and the mirror rank. Records
// are shared between gameplay, services and screens (hold them by std::shared_ptr). Main thread only.
class ScoreRecord {
public:
    using ObscuredInt = CustomTypes::ObscuredInt;
    using HitAccuracy = Gameplay::Managers::HitAccuracy;

    // The grade; a higher value is a better grade.
    enum class ResultLevel : int { Ov = 7, Exp = 6, Ex = 5, S = 4, A = 3, B = 2, C = 1, False = 0 };
    // A higher value is a better state.
    enum class ComboState : int { AllPrecise = 2, FullCombo = 1, AllClear = 0, Failed = -1 };

    explicit ScoreRecord(int noteCount) : NoteCount(noteCount) {}

    ObscuredInt LastCombo; // current run of Precise and Great judgements
    ObscuredInt MaxCombo;  // longest run seen by ToCombo
    ObscuredInt Precise;
    ObscuredInt Great;
    ObscuredInt Blur;
    ObscuredInt Miss;
    bool IsPlayed = false; // set when the record is committed as a finished play
    ObscuredInt NoteCount;

    // Precise + Great + Blur + Miss.
    int JudgedNoteCount() const;

    // Counts one judgement: Precise and Great extend the combo, Blur and Miss break it; other values are ignored.
    void AddScoreRecord(HitAccuracy accuracy);
    // Raises MaxCombo to LastCombo when it is greater, then returns MaxCombo (true) or LastCombo (false).
    ObscuredInt ToCombo(bool isMaxCombo);

    // The score on the 2,000,000 scale in single precision: ((Great * 0.75 + Precise) + Blur * 0.2) / NoteCount
    // * 2000000. A note count of 0 or less scores 0.
    float ToScore() const;
    // The score rounded half to even.
    ObscuredInt ToFixedScore() const;
    // The fixed score as text of at least seven digits ("0000000").
    std::string ToString() const;
    // (Great * 0.5 + Precise) / JudgedNoteCount in single precision; 0 when nothing is judged.
    float ToAccuracy() const;
    ResultLevel ToResultLevel() const;
    ComboState ToComboState() const;

    // The two mirror-rank values of this record for its level's difficulty value.
    double ToMirrorRankParamA(float difficulty) const;
    double ToMirrorRankParamB(float difficulty) const;
    // The mean of the 24 largest A values and the largest B value over 25 slots; an empty list counts as one 0.
    static float CalculateMirrorRank(std::span<const double> paramsA, std::span<const double> paramsB);

    // The grade of a fixed score.
    static ResultLevel ResultLevelOf(int fixedScore);
};

// JSON form: {"lc","mc","ex","dv","ht","ak","pd","NoteCount","JudgedNoteCount"} in this order, counters as plain
// integers. Reading assigns the keys present (absent ones leave 0 or false), ignores "JudgedNoteCount" and unknown
// keys; a value of the wrong kind throws.
void to_json(nlohmann::ordered_json& json, const ScoreRecord& record);
void to_json(nlohmann::json& json, const ScoreRecord& record);
// Builds a record from its JSON object (also for nlohmann's get<ScoreRecord>()).
ScoreRecord ScoreRecordFromJson(const nlohmann::ordered_json& json);
ScoreRecord ScoreRecordFromJson(const nlohmann::json& json);

} // namespace ORVANE::Data::Records

namespace nlohmann {
template <> struct adl_serializer<ORVANE::Data::Records::ScoreRecord> {
    static ORVANE::Data::Records::ScoreRecord from_json(const ordered_json& json) {
        return ORVANE::Data::Records::ScoreRecordFromJson(json);
    }
    static ORVANE::Data::Records::ScoreRecord from_json(const json& json) {
        return ORVANE::Data::Records::ScoreRecordFromJson(json);
    }
    template <class Json> static void to_json(Json& json, const ORVANE::Data::Records::ScoreRecord& record) {
        ORVANE::Data::Records::to_json(json, record);
    }
};
} // namespace nlohmann
