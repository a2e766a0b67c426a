#pragma once

#include <memory>

#include "data/levels/LevelData.h"

namespace ORVANE::Gameplay::Managers {

// Prepares and runs one level's play.
class LevelManager {
public:
    // The level being played (none outside play); its UsingChart is the chart in use.
    static const std::shared_ptr<Data::LevelData>& LevelData();
    static void SetLevelData(std::shared_ptr<Data::LevelData> level);
};

} // namespace ORVANE::Gameplay::Managers
