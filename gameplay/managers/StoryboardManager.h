#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/chart/StoryboardConfig.h"
#include "data/levels/LevelData.h"
#include "engine/core/Object.h"
#include "engine/tasks/Task.h"
#include "services/utils/singleton/ComponentSingleton.h"

namespace Engine {
class Texture2D;
}

namespace ORVANE::Gameplay::Controls {
class StoryboardBaseControl;
}

namespace ORVANE::Gameplay::Managers {

// The storyboard of the level in play: its configuration ("<level>/Res/Storyboard_<difficulty>/config", Base64 of
// AES-encrypted JSON, a list of StoryboardConfig) is read before the game scene opens; the objects made at scene
// start are updated every frame. Textures are not loaded, so no configuration is kept and levels play without
// storyboard objects.
class StoryboardManager : public Utils::Singleton::ComponentSingleton<StoryboardManager> {
public:
    // One entry per storyboard of the chart; empty where no object was made.
    std::vector<Engine::Ref<Controls::StoryboardBaseControl>> StoryboardControls;

    // Kept for the process.
    static std::map<std::string, std::shared_ptr<Engine::Texture2D>>& TextureDict();
    static std::vector<Data::StoryboardConfig>& CurrentConfigs();

    // The configuration resource of a level at its chosen difficulty.
    static std::string ConfigPath(const Data::LevelData& level);

    // Loads the configuration of the level in play (the level manager's). False when the level has none (or its
    // resource is not text); throws when it is not Base64, not AES text or not JSON.
    static Engine::Task<bool> LoadResourcesAsync();
    static Engine::Task<bool> LoadResourcesAsync(std::shared_ptr<Data::LevelData> level);
    // Parses the decrypted JSON (throws on bad JSON) and loads the resources it lists.
    static Engine::Task<bool> LoadResourcesAsync(std::string configsJson);
    // Loads nothing: false at once, the dictionary and the configuration list unchanged.
    static Engine::Task<bool> LoadResourcesAsync(std::vector<Data::StoryboardConfig> configs);

    // The frame step at song time `nowTime`: every live object is evaluated.
    void UpdateControls(float nowTime);

protected:
    void Update() override;
};

} // namespace ORVANE::Gameplay::Managers
