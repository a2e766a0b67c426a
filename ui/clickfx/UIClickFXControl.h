#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/math/Vector3.h"

namespace Engine {
class RectTransform;
}
namespace Engine::UI {
class RawImage;
}

namespace ORVANE::GameUI::Global::ClickFX {

// One touch effect: a frame animation of frameLength + 1 frames over duringTime seconds of game time, drawn by a
// raw image whose material reads the frame from "_FrameIndex" (-1 between plays). Each effect animates its own copy
// of the material.
class UIClickFXControl : public Engine::Behaviour {
public:
    Engine::Ref<Engine::RectTransform> targetTransform;
    Engine::Ref<Engine::UI::RawImage> targetImage;
    // The index of the last frame.
    int frameLength = 0;
    float duringTime = 0.0f;

    static int ShaderIDFrameIndex();

    bool IsPlaying() const { return _isPlaying; }
    void Play();
    void Stop();
    void SetFrameIndex(int index);
    void SetLocalPosition(const Engine::Vector3& localPosition);

protected:
    void Awake() override;
    void Update() override;

private:
    bool _isPlaying = false;
    float _triggeredTime = 0.0f;
};

} // namespace ORVANE::GameUI::Global::ClickFX
