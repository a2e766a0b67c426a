#pragma once

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/render/MaterialPropertyBlock.h"

namespace Engine {
class Material;
class MeshRenderer;
} // namespace Engine

namespace ORVANE::Gameplay::Views {

// The pooled display object of a note: its body renderer and the materials of a normal and a highlighted note.
// Colours go through a per-renderer property block, so the materials stay shared.
class NoteView : public Engine::Behaviour {
public:
    Engine::Ref<Engine::MeshRenderer> baseTexture;
    std::shared_ptr<Engine::Material> normalMat;
    std::shared_ptr<Engine::Material> highlightMat;

    Engine::MeshRenderer* BaseTexture() const { return baseTexture.get(); }
    const std::shared_ptr<Engine::Material>& NormalMat() const { return normalMat; }
    const std::shared_ptr<Engine::Material>& HighLightMat() const { return highlightMat; }

    // "_Color" of the base renderer (read, set, write back).
    virtual void SetColor(const Engine::Color& color);

protected:
    // Sets "_Color" of one renderer through the view's block.
    void SetRendererColor(Engine::MeshRenderer* renderer, const Engine::Color& color);

    Engine::MaterialPropertyBlock MaterialPropertyBlock;
};

} // namespace ORVANE::Gameplay::Views
