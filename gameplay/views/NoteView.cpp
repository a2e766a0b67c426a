/*
 * Tints a note by writing a colour into its renderer's property block.
 */
#include "gameplay/views/NoteView.h"

#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

namespace ORVANE::Gameplay::Views {

void NoteView::SetColor(const Engine::Color& color) {
    SetRendererColor(baseTexture.get(), color);
}

void NoteView::SetRendererColor(Engine::MeshRenderer* renderer, const Engine::Color& color) {
    if (renderer == nullptr) {
        return;
    }
    // The block serves several renderers, so it is first filled with this one's values; otherwise
    // a hold's "_Clip" would be lost.
    renderer->GetPropertyBlock(MaterialPropertyBlock);
    MaterialPropertyBlock.SetColor(Engine::Material::ColorId(), color);
    renderer->SetPropertyBlock(MaterialPropertyBlock);
}

} // namespace ORVANE::Gameplay::Views
