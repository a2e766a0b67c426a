#include "ui/transition/TransitionIllus.h"

#include "engine/render/Material.h"
#include "engine/ui/Image.h"

namespace ORVANE::GameUI::Global::Transition {

void TransitionIllus::Awake() {
    if (!targetImage) {
        return;
    }
    // Its own copy, so the edges of this picture never reach another graphic.
    if (const auto material = targetImage->material()) {
        targetImage->SetMaterial(Engine::Material::Copy(*material));
    }
}

void TransitionIllus::Update() {
    if (!targetImage || !targetImage->hasOwnMaterial()) {
        return;
    }
    const std::shared_ptr<Engine::Material> material = targetImage->material();
    material->SetFloat(Left, left);
    material->SetFloat(Right, right);
    material->SetFloat(Top, top);
    material->SetFloat(Bottom, bottom);
}

} // namespace ORVANE::GameUI::Global::Transition
