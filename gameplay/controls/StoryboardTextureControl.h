#pragma once

#include <memory>

#include "engine/core/Object.h"
#include "gameplay/controls/StoryboardBaseControl.h"

namespace Engine {
class MeshRenderer;
class Texture2D;
} // namespace Engine

namespace ORVANE::Gameplay::Controls {

// A storyboard object drawn as a textured quad: 100 texels make one unit, the evaluated colour tints it.
class StoryboardTextureControl : public StoryboardBaseControl {
public:
    Engine::Ref<Engine::MeshRenderer> thisRenderer;

    void InitTexture(const std::shared_ptr<Engine::Texture2D>& texture);
    void OnUpdate(float nowTime) override;
};

} // namespace ORVANE::Gameplay::Controls
