/*
 * Keeps the preference body in memory and mirrors it, encrypted, into one player preference. Reads
 * and writes go through CurrentPrefs, which opens the store on first use; the typed setters change
 * one dictionary entry and then write the whole body through SavePrefsLocal. Typed getters look in
 * the body first and move a plain preference into it when only that exists. Apart from
 * ReplacePrefsLocal, nothing here flushes to disk, so callers that need durability call
 * PlayerPrefs::Save themselves. GetComboStatesCount stands apart and works on whatever body it is
 * given.
 */
#include "services/global/OrvPrefs.h"

#include "data/records/ScoreRecord.h"
#include "engine/core/Debug.h"
#include "engine/core/StaticReset.h"
#include "engine/device/SystemInfo.h"
#include "engine/prefs/PlayerPrefs.h"
#include "services/global/GameManager.h"
#include "services/global/RejectedValues.h"
#include "services/utils/tools/StringEncryptor.h"
#include "services/utils/tools/UnicodeText.h"

namespace ORVANE::Global {
namespace {

using Utils::Tools::StringEncryptor;

struct PrefsState {
    bool inited = false;
    OrvPrefsData body;
};

PrefsState& State() {
    static PrefsState& state = Engine::StaticReset::MakeState<PrefsState>("ORVANE::Global::OrvPrefs");
    return state;
}

// Takes the current time from a fresh body, so the clock is read in one place, OrvPrefsData::New.
void Stamp(OrvPrefsData& data) {
    data.LastSaveTimestamp = OrvPrefsData::New().LastSaveTimestamp;
    data.LastSaveDevice = Engine::SystemInfo::deviceModel();
}

void Write(const OrvPrefsData& data) {
    Engine::PlayerPrefs::SetString(OrvPrefs::EnginePrefsKey, StringEncryptor::Encrypt(data.ToJson()));
}

} // namespace

// Builds the body in a local and installs it last. A missing or blank preference, or the JSON text
// null, leaves the fresh body in place. Calling it again replaces the body in memory with the
// stored one.
void OrvPrefs::InitPrefs() {
    auto& state = State();
    const std::string stored = Engine::PlayerPrefs::GetString(EnginePrefsKey, "");
    OrvPrefsData body = OrvPrefsData::New();
    if (!Utils::Tools::UnicodeText::IsNullOrWhiteSpace(stored)) {
        try {
            OrvPrefsData loaded;
            if (OrvPrefsData::FromJson(StringEncryptor::Decrypt(stored), loaded)) {
                // Reached only after decryption and parsing both succeeded, so a failure cannot
                // leave a half-read body.
                body = std::move(loaded);
            }
        } catch (const std::exception& e) {
            // The text kept aside is `stored` as it was read, still encrypted. The copy matters
            // because the next setter overwrites the preference with the new body.
            Engine::Debug::LogError(std::string("OrvPrefs: the stored preferences could not be read (") + e.what() +
                                    "); " + RejectedValues::KeepAsideClause("orvprefs-rejected", stored) +
                                    ", and the store starts empty.");
        }
    }
    state.body = std::move(body);
    state.inited = true;
}

bool OrvPrefs::IsInited() {
    return State().inited;
}

void OrvPrefs::EnsureInited() {
    if (!State().inited) {
        InitPrefs();
    }
}

OrvPrefsData& OrvPrefs::CurrentPrefs() {
    EnsureInited();
    return State().body;
}

bool OrvPrefs::HasPlainKey(const std::string& key) {
    return Engine::PlayerPrefs::HasKey(key);
}
std::string OrvPrefs::PlainString(const std::string& key) {
    return Engine::PlayerPrefs::GetString(key, "");
}
void OrvPrefs::DeletePlainKey(const std::string& key) {
    Engine::PlayerPrefs::DeleteKey(key);
}

// The body wins over a plain preference of the same key. A plain value is moved at most once,
// since later reads find it in the dictionary; a default is returned without being stored.
int OrvPrefs::GetInt(const std::string& key, int defaultValue) {
    const auto& dict = CurrentPrefs().IntDict;
    if (const auto it = dict.find(key); it != dict.end()) {
        return it->second;
    }
    if (!HasPlainKey(key)) {
        return defaultValue;
    }
    const int value = Engine::PlayerPrefs::GetInt(key, defaultValue);
    // Stored before the plain key is deleted, so the value exists in at least one place at every
    // step. The float, string and bool getters keep the same order.
    SetInt(key, value);
    DeletePlainKey(key);
    return value;
}

float OrvPrefs::GetFloat(const std::string& key, float defaultValue) {
    const auto& dict = CurrentPrefs().FloatDict;
    if (const auto it = dict.find(key); it != dict.end()) {
        return it->second;
    }
    if (!HasPlainKey(key)) {
        return defaultValue;
    }
    const float value = Engine::PlayerPrefs::GetFloat(key, defaultValue);
    SetFloat(key, value);
    DeletePlainKey(key);
    return value;
}

std::string OrvPrefs::GetString(const std::string& key, const std::string& defaultValue) {
    const auto& dict = CurrentPrefs().StringDict;
    if (const auto it = dict.find(key); it != dict.end()) {
        return it->second;
    }
    if (!HasPlainKey(key)) {
        return defaultValue;
    }
    const std::string value = Engine::PlayerPrefs::GetString(key, defaultValue);
    SetString(key, value);
    DeletePlainKey(key);
    return value;
}

bool OrvPrefs::GetBool(const std::string& key, bool defaultValue) {
    const auto& dict = CurrentPrefs().BoolDict;
    if (const auto it = dict.find(key); it != dict.end()) {
        return it->second;
    }
    if (!HasPlainKey(key)) {
        return defaultValue;
    }
    // The plain form of a bool is an integer, and only 1 reads as true: a stored 2 gives false.
    const bool value = Engine::PlayerPrefs::GetInt(key, defaultValue ? 1 : 0) == 1;
    SetBool(key, value);
    DeletePlainKey(key);
    return value;
}

// Like the other setters, goes through CurrentPrefs so that the stored body is loaded before it is
// changed; otherwise the write would replace the player's data with a nearly empty body. Each call
// serializes and encrypts everything, so for many changes it is cheaper to edit CurrentPrefs and
// call SavePrefsLocal once.
void OrvPrefs::SetInt(const std::string& key, int value) {
    CurrentPrefs().IntDict[key] = value;
    SavePrefsLocal();
}

void OrvPrefs::SetFloat(const std::string& key, float value) {
    CurrentPrefs().FloatDict[key] = value;
    SavePrefsLocal();
}

void OrvPrefs::SetString(const std::string& key, const std::string& value) {
    CurrentPrefs().StringDict[key] = value;
    SavePrefsLocal();
}

void OrvPrefs::SetBool(const std::string& key, bool value) {
    CurrentPrefs().BoolDict[key] = value;
    SavePrefsLocal();
}

void OrvPrefs::SetJsonText(const std::string& key, std::string json) {
    CurrentPrefs().JsonDict[key] = std::move(json);
    SavePrefsLocal();
}

void OrvPrefs::SavePrefsLocal() {
    OrvPrefsData& body = CurrentPrefs();
    Stamp(body);
    Write(body);
}

// The time and device that came with `prefs` are overwritten by this device's own.
void OrvPrefs::ReplacePrefsLocal(OrvPrefsData prefs) {
    Stamp(prefs);
    auto& state = State();
    state.body = std::move(prefs);
    // Marks the store as open without InitPrefs, so a later CurrentPrefs does not load the old
    // stored body over the new one.
    state.inited = true;
    Write(state.body);
    Engine::PlayerPrefs::Save();
}

// Counts a plain preference that no getter has moved yet; the overload below looks at the given
// body alone.
bool OrvPrefs::HasKey(const std::string& key) {
    return HasKey(CurrentPrefs(), key) || HasPlainKey(key);
}

bool OrvPrefs::HasKey(const OrvPrefsData& data, const std::string& key) {
    return data.IntDict.contains(key) || data.BoolDict.contains(key) || data.FloatDict.contains(key) ||
           data.StringDict.contains(key) || data.JsonDict.contains(key);
}

std::string OrvPrefs::GetString(const OrvPrefsData* data, const std::string& key, const std::string& defaultValue) {
    if (data == nullptr) {
        return defaultValue;
    }
    const auto it = data->StringDict.find(key);
    return it != data->StringDict.end() ? it->second : defaultValue;
}

std::array<int, 3> OrvPrefs::GetComboStatesCount(const OrvPrefsData& data) {
    using Data::Records::ScoreRecord;
    std::array<int, 3> counts{0, 0, 0};
    // The entry's key is itself encrypted, so the lookup relies on Encrypt giving the same text
    // for the same input. The value is encrypted separately and decrypted below.
    const auto it = data.StringDict.find(StringEncryptor::Encrypt("Best_Performances"));
    if (it == data.StringDict.end() || Utils::Tools::UnicodeText::IsNullOrWhiteSpace(it->second)) {
        return counts;
    }
    const std::string json = StringEncryptor::Decrypt(it->second);
    if (Utils::Tools::UnicodeText::IsNullOrWhiteSpace(json)) {
        return counts;
    }
    const auto records = Engine::ParseJson<nlohmann::ordered_json>(json);
    // An empty array also counts as no records; any other value that is not an object throws
    // below.
    if (records.is_null() || records.empty()) {
        return counts;
    }
    if (!records.is_object()) {
        throw nlohmann::json::type_error::create(302, "the best records are not a JSON object", nullptr);
    }
    const auto& levels = GameManager::AllLevelsDiff();
    // Accepts a level key from the table, an underscore and a main difficulty: for level "abc",
    // "abc_4" counts and "abc_3" does not. The underscore in the prefix keeps "abcd_1" from
    // matching "abc".
    const auto counted = [&levels](const std::string& key) {
        const bool mainDifficulty =
            key.ends_with("_1") || key.ends_with("_2") || key.ends_with("_4") || key.ends_with("_8");
        if (!mainDifficulty) {
            return false;
        }
        for (const auto& level : levels) {
            if (key.starts_with(level.first + "_")) {
                return true;
            }
        }
        return false;
    };
    const ScoreRecord::ComboState states[] = {ScoreRecord::ComboState::AllPrecise, ScoreRecord::ComboState::FullCombo,
                                              ScoreRecord::ComboState::AllClear};
    for (const auto& [key, value] : records.items()) {
        // Converted before filtering, so an error in a record that would not be counted still ends
        // the whole call.
        const ScoreRecord record = Data::Records::ScoreRecordFromJson(value);
        if (!record.IsPlayed || !counted(key)) {
            continue;
        }
        const auto state = record.ToComboState();
        // Matches the exact state, not a minimum: an AllPrecise record raises the first count and
        // does not also raise the FullCombo one.
        for (std::size_t i = 0; i < 3; ++i) {
            if (state == states[i]) {
                ++counts[i];
            }
        }
    }
    return counts;
}

bool OrvPrefs::PlayedTutorial() {
    return GetBool("PublicBeta_PlayedTutorial", false);
}
void OrvPrefs::SetPlayedTutorial(bool value) {
    SetBool("PublicBeta_PlayedTutorial", value);
}

} // namespace ORVANE::Global
