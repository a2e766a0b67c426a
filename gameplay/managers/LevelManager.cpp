#include "gameplay/managers/LevelManager.h"

#include "engine/core/StaticReset.h"

namespace ORVANE::Gameplay::Managers {
namespace {

std::shared_ptr<Data::LevelData>& Current() {
    static std::shared_ptr<Data::LevelData> level;
    static const bool registered = [] {
        Engine::StaticReset::Register("ORVANE::Gameplay::Managers::LevelManager::LevelData", [] { Current().reset(); });
        return true;
    }();
    (void)registered;
    return level;
}

} // namespace

const std::shared_ptr<Data::LevelData>& LevelManager::LevelData() {
    return Current();
}

void LevelManager::SetLevelData(std::shared_ptr<Data::LevelData> level) {
    Current() = std::move(level);
}

} // namespace ORVANE::Gameplay::Managers
