/*
 * Answers whether chapters, level difficulties and hit sounds are open to the player, records new
 * unlocks, and remembers the current chapter, level and score record with their predecessors.
 * Chapter and hit-sound unlocks are string lists kept through OrvPrefs under encrypted keys, while
 * difficulty bits are read from and set on the level itself. The chapter list is loaded once and
 * then shared by reads and writes; the hit-sound list is fetched afresh. The unlock setters end
 * with PlayerPrefs::Save, because writing through OrvPrefs does not flush. Position queries give
 * -1 or null until PutChapter has set a chapter.
 */
#include "services/global/GlobalUnlockSystem.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <optional>

#include "engine/core/Config.h"
#include "engine/core/Debug.h"
#include "engine/core/JsonRead.h"
#include "engine/core/StaticReset.h"
#include "engine/prefs/PlayerPrefs.h"
#include "services/global/GameManager.h"
#include "services/global/GlobalResultSave.h"
#include "services/global/OrvPrefs.h"
#include "services/utils/tools/StringEncryptor.h"

namespace ORVANE::Global {
namespace {

using Data::ChapterData;
using Data::LevelData;
using Data::LevelHarder;
using Data::Records::ScoreRecord;
using Utils::Tools::StringEncryptor;

// The declared size must match the number of names: a larger one leaves null pointers at the end,
// and comparing a std::string with a null pointer is undefined.
constexpr std::array<const char*, 13> kOpenChapters = {
    "Prelude", "Chapter1", "Chapter2", "Chapter2DLC", "Chapter3",  "ChapterLegacy", "Single",
    "All",     "Beginner", "Develop",  "PackCosmos",  "PackTwins", "PackElec",
};

struct UnlockState {
    std::string chapterKey;
    std::string hitSoundKey;
    // Disengaged means not loaded yet, which differs from a loaded list that is empty.
    std::optional<std::vector<std::string>> chapters;
    std::shared_ptr<ChapterData> playingChapter, lastPlayedChapter;
    std::shared_ptr<LevelData> playingLevel, lastPlayedLevel;
    std::shared_ptr<ScoreRecord> playingRecord, lastPlayedRecord;
};

UnlockState& State() {
    static UnlockState& state = Engine::StaticReset::MakeState<UnlockState>("ORVANE::Global::GlobalUnlockSystem");
    return state;
}

// Encrypts on the first call and reuses the result; an empty `cached` marks a key not computed
// yet.
const std::string& CipherKey(std::string& cached, const char* text) {
    if (cached.empty()) {
        cached = StringEncryptor::Encrypt(text);
    }
    return cached;
}

// A setting holding a JSON array of identifiers; anything else reads as none, with a warning.
std::vector<std::string> IdentifierList(const std::string& name) {
    std::vector<std::string> ids;
    // A missing setting falls back to "[]", so it yields no identifiers and no warning.
    const auto list = Engine::ParseJsonOrDiscard(Engine::Config::GetString(name, "[]"));
    if (!list.is_array()) {
        Engine::Debug::LogWarning("GlobalUnlockSystem: the setting " + name + " is not a JSON array of identifiers.");
        return ids;
    }
    for (const auto& id : list) {
        // Entries of another type are skipped silently: ["A", 5, "B"] gives A and B.
        if (id.is_string()) {
            ids.push_back(id.get<std::string>());
        }
    }
    return ids;
}

bool Contains(const std::vector<std::string>& list, const std::string& id) {
    return std::find(list.begin(), list.end(), id) != list.end();
}

// Returns the cached vector itself, so SetChapterUnlocked can extend it in place and later checks
// see the new entry at once.
std::vector<std::string>& Chapters() {
    auto& chapters = State().chapters;
    if (!chapters) {
        chapters = OrvPrefs::GetClass(GlobalUnlockSystem::ChapterPrefsKey(), std::vector<std::string>{});
    }
    return *chapters;
}

std::vector<std::string> HitSounds() {
    return OrvPrefs::GetClass(GlobalUnlockSystem::HitSoundPrefsKey(), std::vector<std::string>{});
}

// Shifts by one step: with A playing, putting B leaves B playing and A last, and the former last
// is released. The order matters, since assigning `playing` first would lose A.
template <class T> void Put(std::shared_ptr<T>& playing, std::shared_ptr<T>& last, std::shared_ptr<T> value) {
    last = std::move(playing);
    playing = std::move(value);
}

} // namespace

const std::string& GlobalUnlockSystem::ChapterPrefsKey() {
    return CipherKey(State().chapterKey, "UnlockedList_Chapter");
}

const std::string& GlobalUnlockSystem::HitSoundPrefsKey() {
    return CipherKey(State().hitSoundKey, "UnlockedList_Level");
}

// The reference points into the cache, so a later SetChapterUnlocked can invalidate iterators
// taken from it.
const std::vector<std::string>& GlobalUnlockSystem::ChapterUnlockedList() {
    return Chapters();
}

bool GlobalUnlockSystem::IsChapterUnlocked(const std::string& id) {
    if (std::find(kOpenChapters.begin(), kOpenChapters.end(), id) != kOpenChapters.end()) {
        return true;
    }
    if (Contains(IdentifierList("CollaborationChapters"), id)) {
        return true;
    }
    return Contains(Chapters(), id);
}

void GlobalUnlockSystem::SetChapterUnlocked(const std::string& id) {
    if (!GameManager::AllChaptersName().contains(id)) {
        return;
    }
    auto& chapters = Chapters();
    if (!Contains(chapters, id)) {
        chapters.push_back(id);
    }
    // The list is written even when the identifier was already there; the check above only
    // prevents duplicates.
    OrvPrefs::SetClass(ChapterPrefsKey(), chapters);
    Engine::PlayerPrefs::Save();
}

bool GlobalUnlockSystem::IsLevelUnlocked(const LevelData& data, LevelHarder harder) {
    if (Contains(IdentifierList("SpecialLevels"), data.identifier)) {
        const auto record = GlobalResultSave::FindPerformance(data.identifier, harder);
        if (record->IsPlayed || record->ToFixedScore() > 0) {
            return true;
        }
    }
    // Open when no requested bit is missing. With unlocked bits 3, asking for 2 leaves 2 & ~3 = 0
    // and is open, while asking for 4 leaves 4 and is closed. A special level without a played or
    // scored record is judged here too.
    return (harder & ~data.UnlockedHarder()) == LevelHarder{};
}

void GlobalUnlockSystem::SetLevelUnlocked(LevelData& data, LevelHarder harder) {
    data.SetUnlockedHarder(data.UnlockedHarder() | harder);
    Engine::PlayerPrefs::Save();
}

bool GlobalUnlockSystem::IsHitSoundUnlocked(const std::string& id, const std::string& noteType) {
    if (id == "Default" || id == "Annular") {
        return true;
    }
    return Contains(HitSounds(), id + "_" + noteType);
}

// Works on a copy of the stored list, so nothing changes until SetClass writes it back. Identifier
// "Bell" with note type "Tap" is stored as "Bell_Tap", the same form IsHitSoundUnlocked looks up.
void GlobalUnlockSystem::SetHitSoundUnlocked(const std::string& id, const std::string& noteType) {
    auto list = HitSounds();
    if (!Contains(list, id + "_" + noteType)) {
        list.push_back(id + "_" + noteType);
    }
    OrvPrefs::SetClass(HitSoundPrefsKey(), list);
    Engine::PlayerPrefs::Save();
}

void GlobalUnlockSystem::PutChapter(std::shared_ptr<ChapterData> chapter) {
    Put(State().playingChapter, State().lastPlayedChapter, std::move(chapter));
}

void GlobalUnlockSystem::PutLevel(std::shared_ptr<LevelData> level) {
    Put(State().playingLevel, State().lastPlayedLevel, std::move(level));
}

void GlobalUnlockSystem::PutScoreRecord(std::shared_ptr<ScoreRecord> record) {
    Put(State().playingRecord, State().lastPlayedRecord, std::move(record));
}

// This and the getters below return references into the shared state, null until something was
// put. The next Put changes what they show, so copy the pointer to hold on to an object.
const std::shared_ptr<ChapterData>& GlobalUnlockSystem::PlayingChapter() {
    return State().playingChapter;
}
const std::shared_ptr<ChapterData>& GlobalUnlockSystem::LastPlayedChapter() {
    return State().lastPlayedChapter;
}
const std::shared_ptr<LevelData>& GlobalUnlockSystem::PlayingLevel() {
    return State().playingLevel;
}
const std::shared_ptr<LevelData>& GlobalUnlockSystem::LastPlayedLevel() {
    return State().lastPlayedLevel;
}
const std::shared_ptr<ScoreRecord>& GlobalUnlockSystem::PlayingRecord() {
    return State().playingRecord;
}
const std::shared_ptr<ScoreRecord>& GlobalUnlockSystem::LastPlayedRecord() {
    return State().lastPlayedRecord;
}

int GlobalUnlockSystem::GetIndex(const LevelData& data) {
    const auto& chapter = State().playingChapter;
    if (chapter == nullptr) {
        return -1;
    }
    const auto& levels = chapter->levelData;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        // Compares addresses, not identifiers: a copy of a level in the chapter gives -1.
        if (levels[i].get() == &data) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

bool GlobalUnlockSystem::CheckLevel(const LevelData& data) {
    return GetIndex(data) >= 0;
}

std::shared_ptr<LevelData> GlobalUnlockSystem::NextLevel(const LevelData& data) {
    const int index = GetIndex(data);
    if (index < 0) {
        return nullptr;
    }
    const auto& levels = State().playingChapter->levelData;
    // With three levels, index 1 gives levels[2]; index 2 fails 3 < 3 and gives null.
    return static_cast<std::size_t>(index) + 1 < levels.size() ? levels[static_cast<std::size_t>(index) + 1] : nullptr;
}

} // namespace ORVANE::Global
