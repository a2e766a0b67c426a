#pragma once

#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"

namespace Engine {
class Shader;
class ShaderVariantCollection;
} // namespace Engine

namespace ORVANE::Utils::Tools {

// Prepares a list of shaders when it is set up, so that their first draw does not stall a frame, and logs how long
// that took.
class ShaderWarmup : public Engine::Behaviour {
public:
    // The shaders to prepare, in order.
    std::vector<std::shared_ptr<Engine::Shader>> shaders;
    // Prepare from `collection` instead of each shader alone.
    bool fromCollection = false;
    std::shared_ptr<Engine::ShaderVariantCollection> collection;

protected:
    void Awake() override;
};

} // namespace ORVANE::Utils::Tools
