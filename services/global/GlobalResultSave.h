#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "data/levels/LevelHarder.h"
#include "data/records/ObscuredInt.h"
#include "data/records/ScoreRecord.h"

namespace ORVANE::Global {

// The player's best performance for every level and difficulty, and the records committed since the app started.
// The best records persist as the encrypted compact JSON of one object from each performance key ("{id}_{flag}",
// "AuroraDrift_8") to its record, in the order the keys were first stored; an unchanged dictionary writes back the
// same text. Records are shared: pushing a committed record makes that same record the best one. Derives the mirror
// rank and the per-chapter combo-state counts. Main thread only.
class GlobalResultSave {
public:
    using ScoreRecord = Data::Records::ScoreRecord;
    using RecordPtr = std::shared_ptr<ScoreRecord>;
    using ObscuredInt = Data::CustomTypes::ObscuredInt;

    // Records by performance key in insertion order; replacing a record keeps its place.
    class PerformanceDictionary {
    public:
        const std::vector<std::pair<std::string, RecordPtr>>& Entries() const { return _entries; }
        std::size_t Count() const { return _entries.size(); }
        // The record of the key, or null.
        RecordPtr Find(const std::string& key) const;
        // Replaces the key's record, or appends the key.
        void Set(const std::string& key, RecordPtr record);

    private:
        std::vector<std::pair<std::string, RecordPtr>> _entries;
        std::unordered_map<std::string, std::size_t> _index;
    };

    // The best records; null until loaded.
    static const PerformanceDictionary* BestPerformances();
    // The last record committed per key in this process.
    static const PerformanceDictionary& LastPerformances();
    // The store key of the best records: the cipher text of "Best_Performances".
    static const std::string& SaveKey();
    static bool IsRefreshed();

    // "{id}_{flag as a decimal integer}".
    static std::string PerformanceKey(const std::string& id, Data::LevelHarder harder);

    // Reloads the best records from the store, discarding unsaved changes; none stored gives an empty dictionary. A
    // stored value that does not decrypt or parse is kept aside in the player's data folder with one error line, and
    // the dictionary starts empty.
    static void RefreshPerformances();
    // Writes the best records under SaveKey and flushes the player preferences to disk.
    static void SavePerformances();

    // Makes the record the last committed one of its key, replacing any earlier one.
    static void CommitPerformance(const std::string& id, RecordPtr record);
    static void CommitPerformance(const std::string& id, Data::LevelHarder harder, RecordPtr record);
    // Marks the key's committed record played and makes it the best one unless the best one scores higher (a tie
    // replaces). A key never committed throws Engine::KeyNotFoundException.
    static void PushPerformance(const std::string& id);
    static void PushPerformance(const std::string& id, Data::LevelHarder harder);
    // Pushes every committed key.
    static void PushAllPerformances();
    // The best record of the key, or a new unplayed record of note count 1 that is not added.
    static RecordPtr FindPerformance(const std::string& id);
    static RecordPtr FindPerformance(const std::string& id, Data::LevelHarder harder);

    // The mean of the 24 largest accuracy values and the largest all-perfect value of the best records over 25
    // slots, each from the record and its level's difficulty value (GameManager::AllLevelsDiff). Records of levels
    // or difficulties the build does not know add nothing. Loads the best records first when needed.
    static float GetMirrorRank();
    // Of the chapter's levels that have every difficulty bit of `levelHarder`: how many have a played best record at
    // least `comboState` good, and how many there are. A chapter without an asset gives (0, 0) with one error line.
    static std::pair<ObscuredInt, ObscuredInt> GetChapterComboStateCount(const std::string& chapterId,
                                                                         Data::LevelHarder levelHarder,
                                                                         ScoreRecord::ComboState comboState);
};

} // namespace ORVANE::Global
