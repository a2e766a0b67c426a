#pragma once

#include "data/levels/GameSkinData.h"
#include "engine/resources/ScriptableObject.h"
#include <memory>

namespace ORVANE::Data::DataAssets {

// The data asset of one game skin ("type": "GameSkinDataObject").
class GameSkinDataObject : public Engine::ScriptableObject {
public:
    std::shared_ptr<GameSkinData> gameSkinData = std::make_shared<GameSkinData>();

    // The held record itself (shared).
    const std::shared_ptr<GameSkinData>& CurrentData() const { return gameSkinData; }

    static void RegisterAssetType();
};

} // namespace ORVANE::Data::DataAssets
