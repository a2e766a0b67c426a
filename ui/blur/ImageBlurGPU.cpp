/*
 * Spreads a blur over game time, holding at most one live blur. StartBlur hands the image's
 * current texture to a new blur and shows that blur's target, Update runs the steps that have
 * fallen due, and the last step swaps in the read-back texture. The started and done flags steer
 * this: a start is ignored while one is already set, so ResetBlur has to come before a second run.
 */
#include "ui/blur/ImageBlurGPU.h"

#include "engine/core/Debug.h"
#include "engine/core/Format.h"
#include "engine/render/RenderTexture.h"
#include "engine/resources/Sprite.h"
#include "engine/resources/Texture2D.h"
#include "engine/time/Time.h"
#include "engine/ui/RawImage.h"

namespace FrennikBlur {

void ImageBlurGPU::Awake() {
    TextureBlur::SetBlurShader(blurShader);
}

void ImageBlurGPU::SetTexture(const std::shared_ptr<Engine::RenderTexture>& texture) {
    if (image) {
        image->SetTexture(texture);
    }
}

void ImageBlurGPU::SetTexture(const std::shared_ptr<Engine::Texture2D>& texture) {
    if (image) {
        image->SetTexture(texture);
    }
}

void ImageBlurGPU::SetTexture(const std::shared_ptr<Engine::Sprite>& sprite) {
    if (image) {
        image->SetTexture(sprite != nullptr ? sprite->texture() : nullptr);
    }
}

int ImageBlurGPU::Iteration() const {
    const auto& keys = sizeWithIterationCurve.keys();
    if (keys.empty()) {
        return 0;
    }
    // The cast truncates: a last key at 4 gives 4 steps or 8 half steps, one at 0.5 gives none.
    const int steps = static_cast<int>(keys.back().time);
    return _half ? steps * 2 : steps;
}

void ImageBlurGPU::StartBlur(bool halfStep) {
    if (_started) {
        return;
    }
    // A blur left from before would keep its targets lent for ever.
    _DisposeBlur();
    _started = true;
    _half = halfStep;
    _iter = 0;
    blur = std::make_unique<TextureBlur>(image ? image->texture() : nullptr, 1, Engine::RenderTextureFormat::ARGBFloat);
    SetTexture(blur->DestRenderTexture());
    _startTime = Engine::Time::time();
    // With no step to take (one key, or a last key below 1) there is nothing to wait for.
    if (sizeWithIterationCurve.keys().size() <= 1 || Iteration() <= 0) {
        _done = true;
    }
    Engine::Debug::Log(Engine::Format("[ImageBlurGPU] Start blur cover, iteration: {0}", Iteration()));
}

void ImageBlurGPU::Update() {
    const int iteration = Iteration();
    // Step k falls due at k / iteration of the duration, so 0.8 s and 8 steps put step 3 at about
    // 0.3 s. A loop lets one long frame catch up, and testing _iter first keeps a zero iteration
    // out of the division.
    while (_started && !_done && blur != nullptr && _iter < iteration &&
           duration / static_cast<float>(iteration) * static_cast<float>(_iter + 1) <=
               Engine::Time::time() - _startTime) {
        const int k = ++_iter;
        // Integer division: half steps 2 and 3 both use the size at 1, half step 1 the size at 0.
        const int size = static_cast<int>(sizeWithIterationCurve.Evaluate(static_cast<float>(_half ? k / 2 : k)));
        if (_half) {
            blur->StepHalf(size);
        } else {
            blur->Step(size);
        }
        if (k == iteration) {
            Engine::Debug::Log("[ImageBlurGPU] Rendering blur texture");
            // Must precede the disposal: Texture() throws on a disposed blur, and the image has to
            // leave the target before the pool gets it back.
            SetTexture(blur->Texture());
            _DisposeBlur();
            _done = true;
        }
    }
}

void ImageBlurGPU::ResetBlur() {
    _DisposeBlur();
    _started = false;
    _done = false;
}

Engine::Routine ImageBlurGPU::WaitBlurDone() {
    while (_started && !_done) {
        co_await Engine::EndOfFrame{};
    }
}

void ImageBlurGPU::OnDestroy() {
    _DisposeBlur();
}

void ImageBlurGPU::_DisposeBlur() {
    if (blur != nullptr) {
        blur->Dispose();
        blur.reset();
    }
}

} // namespace FrennikBlur
