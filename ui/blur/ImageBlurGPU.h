#pragma once

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/math/AnimationCurve.h"
#include "engine/tasks/Routine.h"
#include "ui/blur/TextureBlur.h"

namespace Engine {
class RenderTexture;
class Shader;
class Sprite;
class Texture2D;
} // namespace Engine
namespace Engine::UI {
class RawImage;
}

namespace FrennikBlur {

// Blurs what a raw image shows progressively: StartBlur takes its texture, then the steps (or half steps) are spread
// evenly over `duration` seconds of game time, each with the size sizeWithIterationCurve gives for its number; after
// the last one the read-back result is shown and the blur's targets go back to the pool.
class ImageBlurGPU : public Engine::Behaviour {
public:
    Engine::Ref<Engine::UI::RawImage> image;
    std::shared_ptr<Engine::Shader> blurShader;
    float duration = 0.0f;
    Engine::AnimationCurve sizeWithIterationCurve;

    void SetTexture(const std::shared_ptr<Engine::RenderTexture>& texture);
    void SetTexture(const std::shared_ptr<Engine::Texture2D>& texture);
    void SetTexture(const std::shared_ptr<Engine::Sprite>& sprite);

    // Steps of the whole blur: the last key's time (whole steps), doubled in half-step mode; 0 without keys.
    int Iteration() const;
    void StartBlur(bool halfStep);
    void ResetBlur();
    // Waits, a frame at a time, until the blur is done or not started.
    Engine::Routine WaitBlurDone();

    bool Started() const { return _started; }
    bool Done() const { return _done; }
    int StepsDone() const { return _iter; }
    TextureBlur* Blur() const { return blur.get(); }

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void _DisposeBlur();

    std::unique_ptr<TextureBlur> blur;
    float _startTime = 0.0f;
    int _iter = 0;
    bool _half = false;
    bool _started = false;
    bool _done = false;
};

} // namespace FrennikBlur
