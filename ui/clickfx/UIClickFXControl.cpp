/*
 * Plays a frame animation by writing a frame number into a material. Play notes the start time,
 * Update turns the elapsed game time into a frame and calls Stop once the time is over, and Stop
 * hides the image and writes -1.
 */
#include "ui/clickfx/UIClickFXControl.h"

#include <cmath>

#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/scene/RectTransform.h"
#include "engine/time/Time.h"
#include "engine/ui/RawImage.h"

namespace ORVANE::GameUI::Global::ClickFX {

int UIClickFXControl::ShaderIDFrameIndex() {
    static const int id = Engine::Shader::PropertyToID("_FrameIndex");
    return id;
}

void UIClickFXControl::Awake() {
    if (targetImage) {
        if (std::shared_ptr<Engine::Material> shared = targetImage->material()) {
            // Without its own copy, SetFrameIndex would change the frame of every image using the
            // same material.
            targetImage->SetMaterial(Engine::Material::Copy(*shared));
        }
    }
}

void UIClickFXControl::SetFrameIndex(int index) {
    if (!targetImage) {
        return;
    }
    if (std::shared_ptr<Engine::Material> material = targetImage->material()) {
        material->SetInt(ShaderIDFrameIndex(), index);
        targetImage->SetMaterialDirty();
    }
}

void UIClickFXControl::Play() {
    // Ends a running play first, so a new touch restarts the effect from frame 0.
    Stop();
    SetFrameIndex(0);
    if (targetImage) {
        targetImage->SetEnabled(true);
    }
    _triggeredTime = Engine::Time::time();
    _isPlaying = true;
}

void UIClickFXControl::Stop() {
    if (targetImage) {
        targetImage->SetEnabled(false);
    }
    SetFrameIndex(-1);
    _isPlaying = false;
}

void UIClickFXControl::Update() {
    if (!_isPlaying) {
        return;
    }
    const float elapsed = Engine::Time::time() - _triggeredTime;
    if (elapsed > duringTime) {
        Stop();
        return;
    }
    // At elapsed == duringTime the formula reaches one past the last frame: that instant shows the last one.
    int frame = frameLength;
    // With frameLength 7 and 0.4 s each frame lasts 0.05 s: 0.12 s gives 2.4, so frame 2. A zero
    // duration skips the division and shows the last frame.
    if (duringTime > 0.0f) {
        frame = static_cast<int>(std::floor(elapsed / duringTime * static_cast<float>(frameLength + 1)));
    }
    SetFrameIndex(frame < frameLength ? frame : frameLength);
}

void UIClickFXControl::SetLocalPosition(const Engine::Vector3& localPosition) {
    if (targetTransform) {
        targetTransform->SetLocalPosition(localPosition);
    }
}

} // namespace ORVANE::GameUI::Global::ClickFX
