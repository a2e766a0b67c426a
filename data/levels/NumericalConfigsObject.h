#pragma once

#include <memory>
#include <vector>

#include "data/levels/MirrorLevelConfig.h"
#include "data/levels/ResultRewardConfig.h"
#include "engine/resources/ScriptableObject.h"

namespace ORVANE::Data::DataAssets {

// The data asset of the numerical tables ("type": "NumericalConfigsObject"), kept at
// "DataAssets/GlobalNumericalConfigs": the player-level table (rows in ascending expBegin) and the result rewards.
class NumericalConfigsObject : public Engine::ScriptableObject {
public:
    std::vector<MirrorLevelConfig> mirrorLevelConfig;
    ResultRewardConfig resultRewardConfig;

    static void RegisterAssetType();
};

} // namespace ORVANE::Data::DataAssets
