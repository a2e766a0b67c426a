/*
 * Marks the vertices of the graphic on the same object dirty when the effect is switched on or
 * off, if there is one.
 */
#include "engine/ui/BaseMeshEffect.h"

#include "engine/ui/Graphic.h"

namespace Engine::UI {

Graphic* BaseMeshEffect::graphic() const {
    return GetComponent<Graphic>();
}

void BaseMeshEffect::OnEnable() {
    if (Graphic* target = graphic()) {
        target->SetVerticesDirty();
    }
}

void BaseMeshEffect::OnDisable() {
    if (Graphic* target = graphic()) {
        target->SetVerticesDirty();
    }
}

} // namespace Engine::UI
