#pragma once

#include <memory>
#include <string>
#include <vector>

#include "data/levels/ChapterData.h"
#include "data/levels/LevelDataObject.h"
#include "engine/resources/ScriptableObject.h"
#include "services/global/UnlockLogicGroup.h"

namespace ORVANE::Data::DataAssets {

// The data asset of one chapter ("type": "ChapterDataObject"), kept under "Levels/[ INFO ]/" + identifier. Its
// levels are named by the resource paths of their level assets.
class ChapterDataObject : public Engine::ScriptableObject {
public:
    std::string identifier;
    std::string chapterName;
    std::string chapterLangKey;
    bool chapterHasDlc = false;
    std::string chapterDlc;
    std::vector<std::shared_ptr<LevelDataObject>> levelDataObjects;
    std::shared_ptr<Global::UnlockLogicGroup> unlockLogics = std::make_shared<Global::UnlockLogicGroup>();

    // A new chapter record on every call; its levels are the level assets' shared records.
    std::shared_ptr<ChapterData> CurrentData() const;

    static void RegisterAssetType();
};

} // namespace ORVANE::Data::DataAssets
