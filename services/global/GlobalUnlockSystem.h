#pragma once

#include <memory>
#include <string>
#include <vector>

#include "data/levels/ChapterData.h"
#include "data/levels/LevelData.h"
#include "data/levels/LevelHarder.h"
#include "data/records/ScoreRecord.h"

namespace ORVANE::Global {

// What the player may use: open chapters, open difficulties of a level and hit sounds per note type, with their
// stored lists in the preference store; plus what is being played. The collaboration chapters (always open) and the
// special levels (a difficulty opens once it is played) are the settings "CollaborationChapters" and
// "SpecialLevels", JSON arrays of identifiers. Main thread only.
class GlobalUnlockSystem {
public:
    // The cipher texts of "UnlockedList_Chapter" and "UnlockedList_Level" (the latter keys the hit-sound list).
    static const std::string& ChapterPrefsKey();
    static const std::string& HitSoundPrefsKey();
    // The unlocked chapter identifiers, loaded from the store on first use.
    static const std::vector<std::string>& ChapterUnlockedList();

    // The game's always-open chapters and the collaboration chapters are open; any other chapter once it was set
    // unlocked.
    static bool IsChapterUnlocked(const std::string& id);
    // Adds a chapter the build knows (GameManager::AllChaptersName) to the stored list and flushes the player
    // preferences; other identifiers are ignored.
    static void SetChapterUnlocked(const std::string& id);

    // True when every bit of `harder` is among the level's unlocked difficulties; a special level is also open on a
    // difficulty whose best record is played or scores above 0.
    static bool IsLevelUnlocked(const Data::LevelData& data, Data::LevelHarder harder);
    // Adds `harder` to the level's unlocked difficulties and flushes the player preferences.
    static void SetLevelUnlocked(Data::LevelData& data, Data::LevelHarder harder);

    // "Default" and "Annular" are open for every note type; others once `id` + "_" + `noteType` is in the stored
    // list, read afresh on every call.
    static bool IsHitSoundUnlocked(const std::string& id, const std::string& noteType);
    static void SetHitSoundUnlocked(const std::string& id, const std::string& noteType);

    // The chapter entered, the level started and the record of the play just finished, each with the one before.
    static void PutChapter(std::shared_ptr<Data::ChapterData> chapter);
    static void PutLevel(std::shared_ptr<Data::LevelData> level);
    static void PutScoreRecord(std::shared_ptr<Data::Records::ScoreRecord> record);
    static const std::shared_ptr<Data::ChapterData>& PlayingChapter();
    static const std::shared_ptr<Data::ChapterData>& LastPlayedChapter();
    static const std::shared_ptr<Data::LevelData>& PlayingLevel();
    static const std::shared_ptr<Data::LevelData>& LastPlayedLevel();
    static const std::shared_ptr<Data::Records::ScoreRecord>& PlayingRecord();
    static const std::shared_ptr<Data::Records::ScoreRecord>& LastPlayedRecord();

    // True when a chapter is being played and holds the level.
    static bool CheckLevel(const Data::LevelData& data);
    // The level's position in the playing chapter, or -1.
    static int GetIndex(const Data::LevelData& data);
    // The level after this one in the playing chapter; null for the last one or a level that is not there.
    static std::shared_ptr<Data::LevelData> NextLevel(const Data::LevelData& data);
};

} // namespace ORVANE::Global
