/*
 * Draws a storyboard object as a textured quad by passing its texture, and on each update its
 * colour, to the renderer through a property block.
 */
#include "gameplay/controls/StoryboardTextureControl.h"

#include "engine/render/MeshRenderer.h"
#include "engine/resources/Texture2D.h"
#include "engine/scene/Transform.h"

namespace ORVANE::Gameplay::Controls {

void StoryboardTextureControl::InitTexture(const std::shared_ptr<Engine::Texture2D>& texture) {
    if (!thisRenderer || texture == nullptr) {
        return;
    }
    thisRenderer->GetPropertyBlock(MaterialPropertyBlock);
    MaterialPropertyBlock.SetTexture(ShaderIDMainTex(), texture);
    thisRenderer->SetPropertyBlock(MaterialPropertyBlock);
    // A 512 by 256 texture gives a scale of 5.12 by 2.56.
    thisRenderer->transform()->SetLocalScale(
        {static_cast<float>(texture->width()) / 100.0f, static_cast<float>(texture->height()) / 100.0f, 0.0f});
}

void StoryboardTextureControl::OnUpdate(float nowTime) {
    // The base step must run first, as it computes the TargetColor written below.
    StoryboardBaseControl::OnUpdate(nowTime);
    if (!thisRenderer) {
        return;
    }
    // Reading the block back before changing it keeps the texture InitTexture put there.
    thisRenderer->GetPropertyBlock(MaterialPropertyBlock);
    MaterialPropertyBlock.SetColor(ShaderIDColor(), TargetColor);
    thisRenderer->SetPropertyBlock(MaterialPropertyBlock);
}

} // namespace ORVANE::Gameplay::Controls
