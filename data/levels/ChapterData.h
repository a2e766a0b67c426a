#pragma once

#include <memory>
#include <string>
#include <vector>

#include "data/levels/LevelData.h"
#include "services/global/UnlockLogicGroup.h"

namespace ORVANE::Data {

namespace DataAssets {
class LevelDataObject;
}

// A chapter: an ordered group of levels with its unlock conditions.
class ChapterData {
public:
    // From a chapter asset's fields: each level asset's CurrentData in order (its folder copied into PathFather).
    ChapterData(std::string id, std::string name, std::string langKey, bool hasDlc, std::string dlc,
                const std::vector<std::shared_ptr<DataAssets::LevelDataObject>>& levelDataObjects,
                std::shared_ptr<Global::UnlockLogicGroup> logic);
    // From ready level records; no unlock conditions (the level selection's chapter of all levels).
    ChapterData(std::string id, std::string name, std::string langKey, bool hasDlc, std::string dlc,
                std::vector<std::shared_ptr<LevelData>> levelData);

    std::string identifier;
    std::string languageKey; // stem of the chapter's translation keys
    bool hasDlc = false;     // the chapter has an additional chapter
    std::string dlcIdentifier;
    std::vector<std::shared_ptr<LevelData>> levelData;      // in play order
    std::shared_ptr<Global::UnlockLogicGroup> unlockLogics; // none for a chapter built from level records

    const std::string& ChapterName() const { return _chapterName; }
    // The translations of "chapter.title." and "chapter.description." + languageKey trimmed and lower-cased.
    std::string ChapterTitle() const;
    std::string ChapterDescription() const;

private:
    std::string _chapterName;
};

} // namespace ORVANE::Data
