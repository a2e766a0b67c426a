/*
 * Keeps the player's best and last committed records in one shared state and turns them into ranks
 * and counts. The best records load from the preference store on first need, through Best(), and
 * change in memory as committed records are pushed. The expected order is commit, push, then
 * SavePerformances, since pushing alone writes nothing to the store. Performance keys tie the
 * parts together: they index both dictionaries, name the JSON members, and are split again to find
 * a level's difficulty.
 */
#include "services/global/GlobalResultSave.h"

#include <nlohmann/json.hpp>

#include <exception>
#include <optional>
#include <string_view>

#include "data/chart/ChartNumber.h"
#include "data/levels/ChapterDataObject.h"
#include "data/levels/LevelDataHelper.h"
#include "engine/core/Debug.h"
#include "engine/core/Exceptions.h"
#include "engine/core/JsonRead.h"
#include "engine/core/StaticReset.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/resources/Resources.h"
#include "services/global/GameManager.h"
#include "services/global/OrvPrefs.h"
#include "services/global/RejectedValues.h"
#include "services/utils/tools/StringEncryptor.h"
#include "services/utils/tools/UnicodeText.h"

namespace ORVANE::Global {
namespace {

using Data::LevelHarder;
using Data::Records::ScoreRecord;
using Utils::Tools::StringEncryptor;
using Utils::Tools::UnicodeText;
using RecordPtr = GlobalResultSave::RecordPtr;
using PerformanceDictionary = GlobalResultSave::PerformanceDictionary;

// best has no value until the first load, and refreshed is raised only after best is assigned, so
// a true flag means best can be dereferenced.
struct ResultState {
    std::optional<PerformanceDictionary> best;
    PerformanceDictionary last;
    std::string saveKey;
    bool refreshed = false;
};

ResultState& State() {
    static ResultState& state = Engine::StaticReset::MakeState<ResultState>("ORVANE::Global::GlobalResultSave");
    return state;
}

PerformanceDictionary& Best() {
    if (!State().refreshed) {
        GlobalResultSave::RefreshPerformances();
    }
    // The dereference relies on RefreshPerformances assigning best even when the stored text
    // cannot be read; it then holds an empty dictionary.
    return *State().best;
}

PerformanceDictionary Parse(const std::string& json) {
    PerformanceDictionary dict;
    // The ordered JSON type keeps the members in text order, so the dictionary gets its keys in
    // the order they were stored.
    const auto object = Engine::ParseJson<nlohmann::ordered_json>(json);
    if (object.is_null()) {
        return dict;
    }
    if (!object.is_object()) {
        throw Engine::FormatException("the best records are " + std::string(object.type_name()) + ", not an object");
    }
    for (const auto& [key, value] : object.items()) {
        if (!value.is_object()) {
            // One member that is not an object rejects the whole text: the exception leaves Parse
            // and RefreshPerformances starts with no records at all.
            throw Engine::FormatException("the record of " + key + " is " + std::string(value.type_name()) +
                                          ", not an object");
        }
        dict.Set(key, std::make_shared<ScoreRecord>(Data::Records::ScoreRecordFromJson(value)));
    }
    return dict;
}

// The element `index` of a list joined by ",", or an empty view when the list is shorter.
std::string_view Element(std::string_view list, int index) {
    // Each round drops one element and its comma. For "3,7,12" and index 1 the list becomes
    // "7,12", and the text up to the next comma is "7".
    for (int i = 0; i < index; ++i) {
        const auto comma = list.find(',');
        if (comma == std::string_view::npos) {
            return {};
        }
        list.remove_prefix(comma + 1);
    }
    // For the last element find returns npos, and substr then takes the rest of the list.
    return list.substr(0, list.find(','));
}

// The difficulty value of a performance key's level and difficulty, or nothing when the build does not know the
// level. An unknown difficulty flag throws.
std::optional<float> DifficultyOf(const std::string& key) {
    // Splits at the last underscore, so an id may contain underscores itself: "Aurora_Drift_8"
    // gives the level "Aurora_Drift" and the flag "8".
    const auto underscore = key.rfind('_');
    if (underscore == std::string::npos) {
        return std::nullopt;
    }
    const auto& levels = GameManager::AllLevelsDiff();
    const auto level = levels.find(key.substr(0, underscore));
    if (level == levels.end()) {
        return std::nullopt;
    }
    const auto flag = Utils::ChartNumber::TryParseInt(std::string_view(key).substr(underscore + 1));
    const int index = Data::LevelDataHelper::Index(static_cast<LevelHarder>(flag.value_or(1)));
    // A flag that is not a number was read as 1 above; a difficulty that is absent from the list
    // or not a number counts as 0.
    return Utils::ChartNumber::TryParseFloat(Element(level->second, index)).value_or(0.0f);
}

} // namespace

RecordPtr PerformanceDictionary::Find(const std::string& key) const {
    const auto it = _index.find(key);
    return it == _index.end() ? nullptr : _entries[it->second].second;
}

// The index maps a key to its position in _entries. Entries are never removed or reordered, so a
// stored position stays right for the dictionary's lifetime.
void PerformanceDictionary::Set(const std::string& key, RecordPtr record) {
    if (const auto it = _index.find(key); it != _index.end()) {
        _entries[it->second].second = std::move(record);
        return;
    }
    // The size must be read before the append: with two entries present the new key gets position
    // 2, the slot the next line fills.
    _index.emplace(key, _entries.size());
    _entries.emplace_back(key, std::move(record));
}

// Does not trigger a load, unlike Best(). The pointer leads into the shared state, so later pushes
// and refreshes show through it.
const PerformanceDictionary* GlobalResultSave::BestPerformances() {
    const auto& best = State().best;
    return best ? &*best : nullptr;
}

const PerformanceDictionary& GlobalResultSave::LastPerformances() {
    return State().last;
}

const std::string& GlobalResultSave::SaveKey() {
    ResultState& state = State();
    if (state.saveKey.empty()) {
        state.saveKey = StringEncryptor::Encrypt("Best_Performances");
    }
    return state.saveKey;
}

bool GlobalResultSave::IsRefreshed() {
    return State().refreshed;
}

std::string GlobalResultSave::PerformanceKey(const std::string& id, LevelHarder harder) {
    return id + "_" + std::to_string(static_cast<int>(harder));
}

// Builds the dictionary locally and replaces the best records at the end. The last committed
// records are left alone, so they can still be pushed after a reload.
void GlobalResultSave::RefreshPerformances() {
    ResultState& state = State();
    PerformanceDictionary dict;
    if (OrvPrefs::HasKey(SaveKey())) {
        const std::string stored = OrvPrefs::GetString(SaveKey(), "");
        if (!UnicodeText::IsNullOrWhiteSpace(stored)) {
            try {
                dict = Parse(StringEncryptor::Decrypt(stored));
            } catch (const std::exception& e) {
                // The game goes on with no best records; the stored text stays recoverable.
                dict = PerformanceDictionary();
                Engine::Debug::LogError(std::string("GlobalResultSave: the stored best records cannot be read (") +
                                        e.what() + "); " +
                                        RejectedValues::KeepAsideClause("best-performances-rejected", stored) +
                                        ", and the best records start empty.");
            }
        }
    }
    // Runs after a failed read too, so the next SavePerformances overwrites the unreadable text;
    // that is why the text is kept aside first.
    state.best = std::move(dict);
    state.refreshed = true;
}

void GlobalResultSave::SavePerformances() {
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    // Going through Best() loads the stored records first when needed, so saving early writes them
    // back instead of an empty object.
    for (const auto& [key, record] : Best().Entries()) {
        object[key] = *record;
    }
    OrvPrefs::SetString(SaveKey(), StringEncryptor::Encrypt(object.dump()));
    Engine::PlayerPrefs::Save();
}

void GlobalResultSave::CommitPerformance(const std::string& id, RecordPtr record) {
    // Called for its loading effect; the returned dictionary is not used here.
    Best();
    State().last.Set(id, std::move(record));
}

void GlobalResultSave::CommitPerformance(const std::string& id, LevelHarder harder, RecordPtr record) {
    CommitPerformance(PerformanceKey(id, harder), std::move(record));
}

void GlobalResultSave::PushPerformance(const std::string& id) {
    PerformanceDictionary& best = Best();
    RecordPtr record = State().last.Find(id);
    if (record == nullptr) {
        throw Engine::KeyNotFoundException("GlobalResultSave: no record of " + id + " was committed to push.");
    }
    // Set before the scores are compared, so the committed record counts as played even when it
    // does not become the best one.
    record->IsPlayed = true;
    const RecordPtr stored = best.Find(id);
    // Pushing the same committed record twice compares it with itself; the tie stores it again in
    // its old place.
    if (stored == nullptr || record->ToScore() >= stored->ToScore()) {
        best.Set(id, std::move(record));
    }
}

void GlobalResultSave::PushPerformance(const std::string& id, LevelHarder harder) {
    PushPerformance(PerformanceKey(id, harder));
}

void GlobalResultSave::PushAllPerformances() {
    // The copy separates the loop from the live dictionary but shares the records, so IsPlayed is
    // still set on the originals.
    const auto snapshot = State().last.Entries();
    for (const auto& entry : snapshot) {
        PushPerformance(entry.first);
    }
}

// Never returns null for a key without a record. A found record is the shared one, so changing it
// changes the best records; a change to the placeholder is lost with it.
RecordPtr GlobalResultSave::FindPerformance(const std::string& id) {
    if (RecordPtr record = Best().Find(id)) {
        return record;
    }
    return std::make_shared<ScoreRecord>(1);
}

RecordPtr GlobalResultSave::FindPerformance(const std::string& id, LevelHarder harder) {
    return FindPerformance(PerformanceKey(id, harder));
}

float GlobalResultSave::GetMirrorRank() {
    const auto& entries = Best().Entries();
    // Both lists start at zero and share the index of the entry, so a record skipped below leaves
    // zeros and does not shift the others.
    std::vector<double> paramsA(entries.size(), 0.0);
    std::vector<double> paramsB(entries.size(), 0.0);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        try {
            if (const auto difficulty = DifficultyOf(entries[i].first)) {
                paramsA[i] = entries[i].second->ToMirrorRankParamA(*difficulty);
                paramsB[i] = entries[i].second->ToMirrorRankParamB(*difficulty);
            }
        } catch (const std::exception&) {
            // A difficulty this build does not know counts nothing.
        }
    }
    return ScoreRecord::CalculateMirrorRank(paramsA, paramsB);
}

std::pair<GlobalResultSave::ObscuredInt, GlobalResultSave::ObscuredInt>
GlobalResultSave::GetChapterComboStateCount(const std::string& chapterId, LevelHarder levelHarder,
                                            ScoreRecord::ComboState comboState) {
    using Data::DataAssets::ChapterDataObject;
    const auto asset = Engine::Resources::Load<ChapterDataObject>("Levels/[ INFO ]/" + chapterId);
    if (asset == nullptr) {
        Engine::Debug::LogError("GlobalResultSave: there is no chapter " + chapterId + " to count combo states of.");
        return {0, 0};
    }
    // The chapter data is taken before the asset is unloaded; the loop then works from it alone.
    const auto chapter = asset->CurrentData();
    Engine::Resources::UnloadAsset(asset.get());
    int reached = 0;
    int total = 0;
    for (const auto& level : chapter->levelData) {
        // Masks out the bits the level has and skips it if a requested one remains. Requesting 12,
        // a level with 8 leaves 4 and is skipped, while one with 14 leaves 0 and counts.
        if ((levelHarder & ~level->levelHarder) != LevelHarder{}) {
            continue;
        }
        ++total;
        const RecordPtr record = FindPerformance(level->identifier, levelHarder);
        // The comparison needs the combo states declared from worst to best. The IsPlayed test
        // keeps out the placeholder of a level without a record.
        if (record->ToComboState() >= comboState && record->IsPlayed) {
            ++reached;
        }
    }
    return {reached, total};
}

} // namespace ORVANE::Global
