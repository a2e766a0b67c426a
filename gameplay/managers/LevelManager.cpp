#include "gameplay/managers/LevelManager.h"

#include "engine/core/StaticReset.h"

namespace ORVANE::Gameplay::Managers {
namespace {

std::shared_ptr<Data::LevelData>& Current() {
    static std::shared_ptr<Data::LevelData>& state = Engine::StaticReset::MakeState<std::shared_ptr<Data::LevelData>>(
        "ORVANE::Gameplay::Managers::LevelManager::LevelData", [](auto& s) { s.reset(); });
    return state;
}

} // namespace

const std::shared_ptr<Data::LevelData>& LevelManager::LevelData() {
    return Current();
}

void LevelManager::SetLevelData(std::shared_ptr<Data::LevelData> level) {
    Current() = std::move(level);
}

} // namespace ORVANE::Gameplay::Managers
