/*
 * Makes the default sprite material on the first call that needs it and hands the same one out
 * afterwards, remembering a failed shader search as well.
 */
#include "engine/render/DefaultMaterials.h"

#include "engine/core/Debug.h"
#include "engine/core/StaticReset.h"

namespace Engine {
namespace {

struct Defaults {
    std::shared_ptr<Material> sprite;
    bool spriteMissing = false;
};

Defaults& State() {
    static Defaults& state = StaticReset::MakeState<Defaults>("Engine::DefaultMaterials");
    return state;
}

} // namespace

std::shared_ptr<Material> DefaultMaterials::Sprite() {
    Defaults& s = State();
    if (!s.sprite && !s.spriteMissing) {
        if (auto shader = Shader::Find("Sprites/Default")) {
            s.sprite = Material::Create(shader);
            s.sprite->SetName("Sprites-Default");
        } else {
            // Later calls then return null at once, without another search or log entry.
            s.spriteMissing = true;
            Debug::LogError("Renderer: the default shader Sprites/Default is missing");
        }
    }
    return s.sprite;
}

} // namespace Engine
