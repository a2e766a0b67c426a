/*
 * Counts the judgements of a play and works out score, grade, combo state, accuracy and rank
 * values from the counts on each call, storing none of these. ToScore feeds ToFixedScore, on which
 * the text and the grade rest; the grade in turn decides part of ToComboState and
 * ToMirrorRankParamB, while ToMirrorRankParamA rests on ToAccuracy. AddScoreRecord moves only
 * LastCombo, and MaxCombo catches up only in ToCombo, so ToCombo has to run before a run breaks
 * for that run to count. Write and Read serve both JSON flavours.
 */
#include "data/records/ScoreRecord.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <vector>

namespace ORVANE::Data::Records {
namespace {

// The float score as an int: rounded half to even; NaN gives 0 and a value outside the int range the smallest int.
int FixedOf(float score) {
    const double rounded = std::nearbyint(static_cast<double>(score));
    if (std::isnan(rounded)) {
        return 0;
    }
    // Casting a double outside the int range is undefined, so the range is tested first;
    // infinities end here too.
    if (!(rounded >= static_cast<double>(std::numeric_limits<int>::min()) &&
          rounded <= static_cast<double>(std::numeric_limits<int>::max()))) {
        return std::numeric_limits<int>::min();
    }
    return static_cast<int>(rounded);
}

template <class Json> void Write(Json& json, const ScoreRecord& record) {
    // Starting from a new object drops whatever json held before. The order of the writes below
    // shows in ordered_json, while plain json sorts its keys.
    json = Json::object();
    json["lc"] = record.LastCombo.Value();
    json["mc"] = record.MaxCombo.Value();
    json["ex"] = record.Precise.Value();
    json["dv"] = record.Great.Value();
    json["ht"] = record.Blur.Value();
    json["ak"] = record.Miss.Value();
    json["pd"] = record.IsPlayed;
    json["NoteCount"] = record.NoteCount.Value();
    json["JudgedNoteCount"] = record.JudgedNoteCount();
}

template <class Json> ScoreRecord Read(const Json& json) {
    if (!json.is_object()) {
        throw nlohmann::json::type_error::create(
            302, "a score record is a JSON object, not " + std::string(json.type_name()), nullptr);
    }
    const auto counter = [&json](const char* key, CustomTypes::ObscuredInt& target) {
        // A missing key leaves the target alone, but a key holding null is read as 0.
        if (const auto it = json.find(key); it != json.end()) {
            target = CustomTypes::ObscuredInt::FromJsonValue(*it);
        }
    };
    // Read ahead of the other counters because the constructor takes it; without the key the
    // record has 0 notes and scores 0.
    int noteCount = 0;
    if (const auto it = json.find("NoteCount"); it != json.end()) {
        noteCount = CustomTypes::ObscuredInt::FromJsonValue(*it);
    }
    ScoreRecord record(noteCount);
    counter("lc", record.LastCombo);
    counter("mc", record.MaxCombo);
    counter("ex", record.Precise);
    counter("dv", record.Great);
    counter("ht", record.Blur);
    counter("ak", record.Miss);
    if (const auto it = json.find("pd"); it != json.end()) {
        // Stricter than the counters: anything but true or false throws here, null and 1 included.
        record.IsPlayed = it->template get<bool>();
    }
    return record;
}

} // namespace

int ScoreRecord::JudgedNoteCount() const {
    // Each + builds an ObscuredInt and so draws a key: even this const method advances the shared
    // generator.
    return (Precise + Great + Blur + Miss).Value();
}

void ScoreRecord::AddScoreRecord(HitAccuracy accuracy) {
    switch (accuracy) {
    case HitAccuracy::Precise:
        ++Precise;
        ++LastCombo;
        break;
    case HitAccuracy::Great:
        ++Great;
        ++LastCombo;
        break;
    case HitAccuracy::Blur:
        ++Blur;
        // The run is lost here unless ToCombo has already copied it to MaxCombo.
        LastCombo = 0;
        break;
    case HitAccuracy::Miss:
        ++Miss;
        LastCombo = 0;
        break;
    default:
        break;
    }
}

ScoreRecord::ObscuredInt ScoreRecord::ToCombo(bool isMaxCombo) {
    // With LastCombo 12 and MaxCombo 9, either argument raises MaxCombo to 12. After a Miss, true
    // still gives 12 and false gives 0.
    if (LastCombo > MaxCombo) {
        MaxCombo = LastCombo.Value();
    }
    return isMaxCombo ? MaxCombo : LastCombo;
}

float ScoreRecord::ToScore() const {
    // A chart without notes has no score (the plain formula would give NaN or an infinity).
    if (NoteCount <= 0) {
        return 0.0f;
    }
    // Single precision rounds at each step, so regrouping the formula could shift a score across a
    // grade limit. With 90 Precise and 10 Great of 100 notes: 7.5 + 90 = 97.5, then 0.975, then
    // 1950000, an S.
    float s = static_cast<float>(Great.Value()) * 0.75f;
    s = s + static_cast<float>(Precise.Value());
    s = s + static_cast<float>(Blur.Value()) * 0.2f;
    s = s / static_cast<float>(NoteCount.Value());
    s = s * 2000000.0f;
    return s;
}

ScoreRecord::ObscuredInt ScoreRecord::ToFixedScore() const {
    return ObscuredInt(FixedOf(ToScore()));
}

std::string ScoreRecord::ToString() const {
    // Seven digits at least; a minus sign stands before them.
    const long long value = ToFixedScore().Value();
    char text[24];
    // The sign is printed apart so that the zeros pad digits only: -5 gives "-0000005". The long
    // long lets the smallest int be negated.
    std::snprintf(text, sizeof text, "%s%07lld", value < 0 ? "-" : "", value < 0 ? -value : value);
    return text;
}

float ScoreRecord::ToAccuracy() const {
    const int judged = JudgedNoteCount();
    if (judged == 0) {
        return 0.0f;
    }
    // Unlike the score, Great weighs half, Blur adds nothing and the divisor is the notes judged
    // so far: 8 Precise and 2 Great give 9 / 10 = 0.9, however many notes are still to come.
    const float weighted = static_cast<float>(Great.Value()) * 0.5f + static_cast<float>(Precise.Value());
    return weighted / static_cast<float>(judged);
}

ScoreRecord::ResultLevel ScoreRecord::ResultLevelOf(int v) {
    // Limits run from the highest down and the first one reached wins, so the order matters.
    if (v >= 2000000) {
        return ResultLevel::Ov;
    }
    if (v >= 1990000) {
        return ResultLevel::Exp;
    }
    if (v >= 1960000) {
        return ResultLevel::Ex;
    }
    if (v >= 1900000) {
        return ResultLevel::S;
    }
    if (v >= 1800000) {
        return ResultLevel::A;
    }
    if (v >= 1650000) {
        return ResultLevel::B;
    }
    if (v >= 1500000) {
        return ResultLevel::C;
    }
    return ResultLevel::False;
}

ScoreRecord::ResultLevel ScoreRecord::ToResultLevel() const {
    return ResultLevelOf(ToFixedScore().Value());
}

ScoreRecord::ComboState ScoreRecord::ToComboState() const {
    if (JudgedNoteCount() == 0) {
        return ComboState::AllPrecise;
    }
    if (Great == 0 && Blur == 0 && Miss == 0) {
        return ComboState::AllPrecise;
    }
    // Comes before the grade test, so a play without Blur or Miss is never Failed: all Great
    // scores 1500000, only a C, yet is a FullCombo.
    if (Blur == 0 && Miss == 0) {
        return ComboState::FullCombo;
    }
    // Relies on the numeric order of ResultLevel; C and False, fixed scores under 1650000, fail.
    if (static_cast<int>(ToResultLevel()) < static_cast<int>(ResultLevel::B)) {
        return ComboState::Failed;
    }
    return ComboState::AllClear;
}

double ScoreRecord::ToMirrorRankParamA(float difficulty) const {
    if (difficulty < 1.0f) {
        return 0.0;
    }
    const float accuracy = ToAccuracy();
    if (accuracy < 0.8f) {
        return 0.0;
    }
    // Maps accuracy 0.5 to 1 onto 0 to 1 before squaring: 0.9 at difficulty 10 gives 0.8 * 0.8 *
    // 10 = 6.4. Because of the cut-off above, the value jumps from 0 to about 3.6 at accuracy 0.8.
    const double x = (static_cast<double>(accuracy) - 0.5) * 2.0;
    return x * x * static_cast<double>(difficulty);
}

double ScoreRecord::ToMirrorRankParamB(float difficulty) const {
    if (difficulty < 1.0f || ToResultLevel() != ResultLevel::Ov) {
        return 0.0;
    }
    // Difficulty 14 gives (14 + 1) * 2 = 30.
    return (static_cast<double>(difficulty) + 1.0) * 2.0;
}

float ScoreRecord::CalculateMirrorRank(std::span<const double> paramsA, std::span<const double> paramsB) {
    std::vector<double> a(paramsA.begin(), paramsA.end());
    if (a.empty()) {
        a.push_back(0.0);
    }
    // Largest first; a NaN orders below every number.
    std::sort(a.begin(), a.end(), [](double x, double y) { return x > y || (!std::isnan(x) && std::isnan(y)); });
    double sum = 0.0;
    // With fewer than 24 values the divisor stays 25, so empty slots count as 0: A values 10, 8
    // and 6 with a best B of 26 give 50 / 25 = 2.
    const std::size_t taken = std::min<std::size_t>(a.size(), 24);
    for (std::size_t i = 0; i < taken; ++i) {
        sum += a[i];
    }
    // The largest B; NaN values count only when there is nothing else.
    double best = paramsB.empty() ? 0.0 : paramsB.front();
    for (const double b : paramsB) {
        // From NaN, 3, NaN, 5 the best goes NaN, 3, 3, 5, as a comparison with NaN is false.
        if (std::isnan(best) || b > best) {
            best = b;
        }
    }
    return static_cast<float>((sum + best) / 25.0);
}

void to_json(nlohmann::ordered_json& json, const ScoreRecord& record) {
    Write(json, record);
}

void to_json(nlohmann::json& json, const ScoreRecord& record) {
    Write(json, record);
}

ScoreRecord ScoreRecordFromJson(const nlohmann::ordered_json& json) {
    return Read(json);
}

ScoreRecord ScoreRecordFromJson(const nlohmann::json& json) {
    return Read(json);
}

} // namespace ORVANE::Data::Records
