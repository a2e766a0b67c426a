#pragma once

#include <memory>

#include "engine/core/Object.h"
#include "engine/math/Vector2Int.h"
#include "engine/render/RenderTexture.h"

namespace Engine {
class Material;
class Shader;
class Texture2D;
} // namespace Engine

namespace FrennikBlur {

// Blurs a texture on the GPU by two-pass filtering between two temporary render targets ("Velure/Blur": pass 0
// across, pass 1 down; one Step is both, a StepHalf one of them), and reads the result back when asked. The targets
// are borrowed from the engine's pool until Dispose (or destruction) gives them back; every other operation on a
// disposed blur throws ObjectDisposedException naming "TextureBlur".
class TextureBlur {
public:
    // Down-sampling below 1 throws ArgumentOutOfRangeException.
    TextureBlur(const std::shared_ptr<Engine::Object>& texture, int downSample, Engine::RenderTextureFormat rtFormat);
    virtual ~TextureBlur();
    TextureBlur(const TextureBlur&) = delete;
    TextureBlur& operator=(const TextureBlur&) = delete;

    void Step(int blurSize);
    void StepHalf(int blurSize);
    // The live result, for display without read-back.
    const std::shared_ptr<Engine::RenderTexture>& DestRenderTexture() const;
    // The result read back, read again only after a step.
    std::shared_ptr<Engine::Texture2D> Texture();
    // Reads the result back into a new texture now (and keeps it as the cached one).
    std::shared_ptr<Engine::Texture2D> RenderTextureImmediate();
    bool IsHalf() const { return _half; }
    bool Disposed() const { return _disposed; }
    virtual void Dispose();

    // The shader blurs use, set by ImageBlurGPU; the material is made from it (or from "Velure/Blur") on first use
    // and shared by every blur.
    static void SetBlurShader(std::shared_ptr<Engine::Shader> shader);
    static const std::shared_ptr<Engine::Shader>& blurShader();
    // nullptr when no blur shader can be found.
    static Engine::Material* BlurMaterial();

    // The target size for a texture of that size: each side divided by downSample (integer division).
    static Engine::Vector2Int BlurredSize(int width, int height, int downSample);

private:
    void _ThrowIfDisposed() const;
    void _Pass(const std::shared_ptr<Engine::RenderTexture>& from, const std::shared_ptr<Engine::RenderTexture>& to,
               int pass, int blurSize);

    std::shared_ptr<Engine::RenderTexture> _rt1;
    std::shared_ptr<Engine::RenderTexture> _rt2;
    bool _half = false;
    std::shared_ptr<Engine::Texture2D> _textureCache;
    bool _cacheValidity = false;
    bool _disposed = false;
};

} // namespace FrennikBlur
