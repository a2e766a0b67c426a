#pragma once

#include "gameplay/views/NoteView.h"

namespace Engine {
class Transform;
}

namespace ORVANE::Gameplay::Views {

// The view of a hold: head, body stretched along its length, end piece and an applique overlay clipped to the
// remaining length.
class HoldNoteView : public NoteView {
public:
    Engine::Ref<Engine::Transform> holdBodyTransform;
    Engine::Ref<Engine::Transform> holdEndTransform;
    Engine::Ref<Engine::MeshRenderer> holdBodyTexture;
    Engine::Ref<Engine::MeshRenderer> holdEndTexture;
    Engine::Ref<Engine::MeshRenderer> holdAppliqueTexture;

    Engine::Transform* HoldBodyTransform() const { return holdBodyTransform.get(); }
    Engine::Transform* HoldEndTransform() const { return holdEndTransform.get(); }
    Engine::MeshRenderer* HoldBodyTexture() const { return holdBodyTexture.get(); }
    Engine::MeshRenderer* HoldEndTexture() const { return holdEndTexture.get(); }
    Engine::MeshRenderer* HoldAppliqueTexture() const { return holdAppliqueTexture.get(); }

    // The head's colour, then the same on the applique, body and end.
    void SetColor(const Engine::Color& color) override;
    // "_Clip" of the applique: clamp(length / 1.56, 0, 1).
    void SetAppliqueClip(float length);
};

} // namespace ORVANE::Gameplay::Views
