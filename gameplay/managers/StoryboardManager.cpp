/*
 * Finds, decrypts and parses a level's storyboard configuration, and passes the song time on to
 * the storyboard controls. The LoadResourcesAsync overloads form a chain from level to text to
 * config list, each handing its result to the next, and the last one answers false. The texture
 * map and config list live in one static state shared by all instances, while Update works on the
 * controls of its own instance.
 */
#include "gameplay/managers/StoryboardManager.h"

#include <nlohmann/json.hpp>

#include "data/levels/LevelDataHelper.h"
#include "engine/core/JsonRead.h"
#include "engine/core/StaticReset.h"
#include "engine/resources/Resources.h"
#include "engine/resources/TextAsset.h"
#include "engine/resources/Texture2D.h"
#include "gameplay/controls/StoryboardBaseControl.h"
#include "gameplay/managers/LevelManager.h"
#include "gameplay/managers/ProgressManager.h"
#include "services/utils/tools/StringEncryptor.h"

namespace ORVANE::Gameplay::Managers {
namespace {

struct StoryboardState {
    std::map<std::string, std::shared_ptr<Engine::Texture2D>> textures;
    std::vector<Data::StoryboardConfig> configs;
};

StoryboardState& State() {
    // The reference is bound on the first call; both containers then stay at the same place for
    // every caller.
    static StoryboardState& state =
        Engine::StaticReset::MakeState<StoryboardState>("ORVANE::Gameplay::Managers::StoryboardManager");
    return state;
}

} // namespace

std::map<std::string, std::shared_ptr<Engine::Texture2D>>& StoryboardManager::TextureDict() {
    return State().textures;
}

std::vector<Data::StoryboardConfig>& StoryboardManager::CurrentConfigs() {
    return State().configs;
}

std::string StoryboardManager::ConfigPath(const Data::LevelData& level) {
    // With path base "A" and abbreviation "B" this gives "A/Res/Storyboard_B/config", so each
    // difficulty has its own configuration.
    return level.PathBase() + "/Res/Storyboard_" + Data::LevelDataHelper::Abbr(level.UsingLevelHarder) + "/config";
}

Engine::Task<bool> StoryboardManager::LoadResourcesAsync() {
    co_return co_await LoadResourcesAsync(LevelManager::LevelData());
}

// The level is taken by value so that the coroutine shares ownership of it across the wait below.
Engine::Task<bool> StoryboardManager::LoadResourcesAsync(std::shared_ptr<Data::LevelData> level) {
    if (level == nullptr) {
        co_return false;
    }
    const auto asset = co_await Engine::Resources::LoadAsync<Engine::TextAsset>(ConfigPath(*level));
    if (asset == nullptr) {
        co_return false;
    }
    std::string decrypted = Utils::Tools::StringEncryptor::Decrypt(asset->text());
    // The argument's type picks the overload: a string goes to the parsing step, and the vector
    // made there to the last one.
    co_return co_await LoadResourcesAsync(std::move(decrypted));
}

Engine::Task<bool> StoryboardManager::LoadResourcesAsync(std::string configsJson) {
    auto configs = Engine::ParseJson(configsJson).get<std::vector<Data::StoryboardConfig>>();
    co_return co_await LoadResourcesAsync(std::move(configs));
}

Engine::Task<bool> StoryboardManager::LoadResourcesAsync(std::vector<Data::StoryboardConfig> configs) {
    // Storyboard pictures are not loaded: nothing is kept and no object will be made.
    (void)configs;
    co_return false;
}

void StoryboardManager::Update() {
    UpdateControls(ProgressManager::NowTime());
}

void StoryboardManager::UpdateControls(float nowTime) {
    // Every control in a pass gets the same time, and empty references are skipped.
    for (const auto& control : StoryboardControls) {
        if (control) {
            control->OnUpdate(nowTime);
        }
    }
}

} // namespace ORVANE::Gameplay::Managers
