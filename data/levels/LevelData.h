#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "data/chart/ChartData.h"
#include "data/levels/LevelBackGroundType.h"
#include "data/levels/LevelHarder.h"
#include "engine/math/Vector2.h"
#include "services/global/UnlockLogicGroup.h"

namespace Engine {
class Sprite;
}

namespace ORVANE::Data {

// A level: one song with up to five charts, one per difficulty. Authored inside a LevelDataObject and shared by
// reference: every reader of the asset sees the same record with its run-time properties. Main thread only.
//
// The unlocked difficulties of all levels live in one dictionary in the encrypted preference store, under the
// cipher text of "UnlockedHarder": the cipher text of a compact JSON object from the cipher text of each level
// identifier to its unlocked flags. Reading a level's flags adds its default entry when missing and stores the whole
// dictionary again whenever the stored value is not what the dictionary holds; a read that finds everything in place
// writes nothing.
class LevelData {
public:
    std::string identifier; // names the level's resource folder and keys its stored records
    std::string musicName;
    std::string composerName;
    std::string illustratorName;
    Engine::Vector2 previewBpm;           // low and high end of the tempo shown in the level list
    LevelBackGroundType backGroundType{}; // background of the gameplay scene
    bool isOfficial = false;              // the official mark in the level list and on the transition card
    bool isDebug = false;                 // every difficulty counts as unlocked; nothing is stored
    LevelHarder levelHarder{};            // the difficulties the level has
    LevelHarder levelHarderDefault{};     // the difficulties unlocked from the start
    std::vector<std::string> charterName; // per difficulty column (LevelDataHelper::Index), 5 entries
    std::vector<float> levelDifficulty;   // per difficulty column, 5 entries
    std::vector<Global::UnlockLogicGroup> unlockLogics; // per difficulty column

    // Run-time properties.
    std::shared_ptr<Engine::Sprite> UsingIllustration; // loaded by LevelDataHelper::LoadIllustration
    LevelHarder UsingLevelHarder{};                    // the difficulty chosen for play
    std::shared_ptr<ChartData> UsingChart;             // the chart loaded for play; none until loaded
    std::string PathFather;                            // the folder under "Levels/" holding the level's folder

    // "Levels/" + PathFather + "/" + identifier: the base of every resource path of the level.
    std::string PathBase() const;

    // The unlocked difficulties: levelHarder for a debug level; otherwise the stored entry, added with
    // levelHarderDefault when missing.
    LevelHarder UnlockedHarder() const;
    // Replaces the whole flag set (not an OR); ignored for a debug level.
    void SetUnlockedHarder(LevelHarder value);
    // True when the level has every bit of `harder` and at least one of them is locked.
    bool HasAndLocked(LevelHarder harder) const;
    // The cipher text of this level's identifier: its key in the dictionary.
    std::string UnlockedHarderKey() const;

    // The dictionary's entries in insertion order.
    class HarderDictionary {
    public:
        const std::vector<std::pair<std::string, int>>& Entries() const { return _entries; }
        const int* Find(const std::string& key) const;
        // Adds the entry when missing; true when it did.
        bool TryAdd(const std::string& key, int value);
        void Set(const std::string& key, int value);
        std::string ToJson() const;

    private:
        std::vector<std::pair<std::string, int>> _entries;
        std::unordered_map<std::string, std::size_t> _index;
    };

    // The dictionary, loaded from the store on first access and kept for the process. A stored value that cannot
    // be decrypted or parsed is replaced by an empty dictionary (every level at its defaults) with one error line.
    static const HarderDictionary& UnlockedHarderDict();
    // StringEncryptor::Encrypt("UnlockedHarder").
    static const std::string& UnlockedHarderDictKey();
    static std::string GetUnlockedHarderKey(const std::string& id);
    // Serialises, encrypts and stores the dictionary (OrvPrefs::SetString); flushing to disk is the caller's.
    static void SaveHarderDict();

private:
    const std::string& CachedKey() const;

    mutable std::string _keyOf; // the identifier whose cipher text _key holds
    mutable std::string _key;
};

} // namespace ORVANE::Data
