/*
 * Holds shared shaders without nulls or duplicates and warms them up in one pass.
 */
#include "engine/render/ShaderVariantCollection.h"

#include <algorithm>

namespace Engine {

void ShaderVariantCollection::Add(std::shared_ptr<Shader> shader) {
    if (shader && !Contains(shader.get())) {
        _shaders.push_back(std::move(shader));
        // The newcomer has not been warmed up, so the whole set counts as cold again; adding a
        // duplicate leaves the flag alone.
        _warmedUp = false;
    }
}

bool ShaderVariantCollection::Contains(const Shader* shader) const {
    return std::any_of(_shaders.begin(), _shaders.end(), [shader](const auto& s) { return s.get() == shader; });
}

void ShaderVariantCollection::Clear() {
    _shaders.clear();
    _warmedUp = false;
}

void ShaderVariantCollection::WarmUp() {
    for (const auto& shader : _shaders) {
        shader->WarmUp();
    }
    _warmedUp = true;
}

} // namespace Engine
