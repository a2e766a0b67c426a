#pragma once

#include <memory>
#include <string>

#include "data/levels/LevelData.h"
#include "engine/resources/ScriptableObject.h"

namespace ORVANE::Data::DataAssets {

// The data asset of one level ("type": "LevelDataObject"): the level record and the folder under "Levels/" that
// holds the level's resource folder.
class LevelDataObject : public Engine::ScriptableObject {
public:
    std::shared_ptr<LevelData> levelData = std::make_shared<LevelData>();
    std::string pathFather;

    const std::string& PathFather() const { return pathFather; }
    // Copies pathFather into the record's PathFather and returns the record itself (shared, not a copy).
    const std::shared_ptr<LevelData>& CurrentData();

    static void RegisterAssetType();
};

} // namespace ORVANE::Data::DataAssets
