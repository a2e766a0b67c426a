/*
 * Tints all parts of a hold note and clips its applique to a length, both through the property
 * block kept by NoteView.
 */
#include "gameplay/views/HoldNoteView.h"

#include <algorithm>

#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"

namespace ORVANE::Gameplay::Views {

void HoldNoteView::SetColor(const Engine::Color& color) {
    NoteView::SetColor(color);
    SetRendererColor(holdAppliqueTexture.get(), color);
    SetRendererColor(holdBodyTexture.get(), color);
    SetRendererColor(holdEndTexture.get(), color);
}

void HoldNoteView::SetAppliqueClip(float length) {
    static const int shaderIdClip = Engine::Shader::PropertyToID("_Clip");
    Engine::MeshRenderer* applique = holdAppliqueTexture.get();
    if (applique == nullptr) {
        return;
    }
    // Reading first keeps the colour SetColor stored. A length of 0.78 gives 0.5, and 1.56 or more
    // gives 1.
    applique->GetPropertyBlock(MaterialPropertyBlock);
    MaterialPropertyBlock.SetFloat(shaderIdClip, std::clamp(length / 1.56f, 0.0f, 1.0f));
    applique->SetPropertyBlock(MaterialPropertyBlock);
}

} // namespace ORVANE::Gameplay::Views
