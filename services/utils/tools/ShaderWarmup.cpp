/*
 * Warms up shaders inside Awake, either one by one or through the collection, and logs how long
 * the loop took.
 */
#include "services/utils/tools/ShaderWarmup.h"

#include <chrono>

#include "engine/core/Debug.h"
#include "engine/core/Format.h"
#include "engine/render/Shader.h"
#include "engine/render/ShaderVariantCollection.h"

namespace ORVANE::Utils::Tools {

void ShaderWarmup::Awake() {
    Engine::Debug::Log("Warming-up Shaders...");
    // The steady clock is monotonic, so a change of the system time cannot distort the result.
    const auto start = std::chrono::steady_clock::now();
    for (const auto& shader : shaders) {
        if (fromCollection) {
            if (collection) {
                collection->WarmUp();
            }
        } else if (shader) {
            shader->WarmUp();
        }
    }
    const auto elapsed =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    Engine::Debug::Log(Engine::Format("Warmed-up Shaders in {0}ms.", static_cast<long long>(elapsed.count())));
}

} // namespace ORVANE::Utils::Tools
