#pragma once

#include <memory>

#include "engine/render/Material.h"

namespace Engine {

// The materials renderers draw with until they are given one: sprites, lines and particles use "Sprites/Default"
// (texture times vertex colour times "_Color", alpha blended). Made on first use; nullptr, with one error logged,
// when the shader is missing from the content.
class DefaultMaterials {
public:
    static std::shared_ptr<Material> Sprite();
};

} // namespace Engine
