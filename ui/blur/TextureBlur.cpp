/*
 * Blurs by drawing back and forth between two pooled targets. The constructor copies the source
 * into _rt1, and after each step _rt1 again names the target with the newest result: a whole step
 * draws to _rt2 and back, a half step draws once and swaps the pointers. _half remembers which
 * pass comes next, and every step invalidates the cached read-back. Shader and material sit in one
 * state shared by all blurs.
 */
#include "ui/blur/TextureBlur.h"

#include "engine/core/Exceptions.h"
#include "engine/core/StaticReset.h"
#include "engine/math/RectInt.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/resources/Texture2D.h"

namespace FrennikBlur {
namespace {

struct BlurState {
    std::shared_ptr<Engine::Shader> shader;
    std::shared_ptr<Engine::Material> material;
};

BlurState& State() {
    static BlurState& state = Engine::StaticReset::MakeState<BlurState>("FrennikBlur::TextureBlur");
    return state;
}

int BlurSizeId() {
    static const int id = Engine::Shader::PropertyToID("_BlurSize");
    return id;
}

Engine::Vector2Int SizeOf(const Engine::Object* texture) {
    if (auto* t = dynamic_cast<const Engine::Texture2D*>(texture)) {
        return {t->width(), t->height()};
    }
    if (auto* t = dynamic_cast<const Engine::RenderTexture*>(texture)) {
        return {t->width(), t->height()};
    }
    throw Engine::ArgumentException("A blur needs a texture or a render texture. (Parameter 'texture')");
}

} // namespace

Engine::Vector2Int TextureBlur::BlurredSize(int width, int height, int downSample) {
    if (downSample < 1) {
        throw Engine::ArgumentOutOfRangeException("Down-sampling must be at least 1. (Parameter 'downSample')");
    }
    return {width / downSample, height / downSample};
}

TextureBlur::TextureBlur(const std::shared_ptr<Engine::Object>& texture, int downSample,
                         Engine::RenderTextureFormat rtFormat) {
    if (texture == nullptr) {
        throw Engine::ArgumentNullException("Value cannot be null. (Parameter 'texture')");
    }
    // Both size calls can throw, so they run before anything is borrowed: a constructor that
    // throws never reaches the destructor that would give the targets back.
    const Engine::Vector2Int source = SizeOf(texture.get());
    const Engine::Vector2Int size = BlurredSize(source.x, source.y, downSample);
    _rt1 = Engine::RenderTexture::GetTemporary(size.x, size.y, 0, rtFormat);
    _rt2 = Engine::RenderTexture::GetTemporary(size.x, size.y, 0, rtFormat);
    _rt1->SetFilterMode(Engine::FilterMode::Bilinear);
    _rt2->SetFilterMode(Engine::FilterMode::Bilinear);
    // The names stay with the targets, not the members: after one half step _rt1 holds the target
    // named _RT2.
    _rt1->SetName("Blur_" + texture->name() + "_RT1");
    _rt2->SetName("Blur_" + texture->name() + "_RT2");
    Engine::Graphics::Blit(texture, _rt1);
}

TextureBlur::~TextureBlur() {
    // The targets are borrowed from the pool: a blur nobody disposed still gives them back.
    if (!_disposed) {
        TextureBlur::Dispose();
    }
}

void TextureBlur::_ThrowIfDisposed() const {
    if (_disposed) {
        throw Engine::ObjectDisposedException("TextureBlur");
    }
}

void TextureBlur::_Pass(const std::shared_ptr<Engine::RenderTexture>& from,
                        const std::shared_ptr<Engine::RenderTexture>& to, int pass, int blurSize) {
    Engine::Material* material = BlurMaterial();
    // Without a material the pass becomes a plain copy, so the picture still arrives in the target
    // the callers read next, only unblurred.
    if (material == nullptr) {
        Engine::Graphics::Blit(from, to);
        return;
    }
    // Set before every draw because other blurs write their own size into the same material.
    material->SetFloat(BlurSizeId(), static_cast<float>(blurSize));
    Engine::Graphics::Blit(from, to, material, pass);
}

void TextureBlur::Step(int blurSize) {
    _ThrowIfDisposed();
    // Pass 0 of this pair has already run, so the call adds pass 1 alone and blurSize applies to
    // that one draw.
    if (_half) {
        StepHalf(blurSize);
        return;
    }
    _Pass(_rt1, _rt2, 0, blurSize);
    _Pass(_rt2, _rt1, 1, blurSize);
    _cacheValidity = false;
}

void TextureBlur::StepHalf(int blurSize) {
    _ThrowIfDisposed();
    _Pass(_rt1, _rt2, _half ? 1 : 0, blurSize);
    // The draw went into _rt2; swapping keeps the newest result in _rt1, where the next pass, the
    // display and the read-back look for it.
    std::swap(_rt1, _rt2);
    _half = !_half;
    _cacheValidity = false;
}

// Returns a reference to the member itself, so a later StepHalf or Dispose changes what it refers
// to. Copy the pointer to hold on to one target.
const std::shared_ptr<Engine::RenderTexture>& TextureBlur::DestRenderTexture() const {
    _ThrowIfDisposed();
    return _rt1;
}

std::shared_ptr<Engine::Texture2D> TextureBlur::Texture() {
    _ThrowIfDisposed();
    if (!_cacheValidity || _textureCache == nullptr) {
        return RenderTextureImmediate();
    }
    return _textureCache;
}

std::shared_ptr<Engine::Texture2D> TextureBlur::RenderTextureImmediate() {
    _ThrowIfDisposed();
    std::shared_ptr<Engine::RenderTexture> previous = Engine::RenderTexture::active();
    // ReadPixels is given no source and reads the active target, so _rt1 becomes active for the
    // read and the previous target is put back after it.
    Engine::RenderTexture::SetActive(_rt1);
    auto texture = std::make_shared<Engine::Texture2D>(_rt1->width(), _rt1->height());
    Engine::Graphics::ReadPixels(*texture, Engine::RectInt(0, 0, _rt1->width(), _rt1->height()), 0, 0);
    Engine::RenderTexture::SetActive(std::move(previous));
    _textureCache = texture;
    _cacheValidity = true;
    return texture;
}

void TextureBlur::Dispose() {
    // Makes repeated calls harmless: each target goes back to the pool once, and the destructor
    // relies on the same flag.
    if (_disposed) {
        return;
    }
    Engine::RenderTexture::ReleaseTemporary(_rt1);
    Engine::RenderTexture::ReleaseTemporary(_rt2);
    _rt1.reset();
    _rt2.reset();
    // The read-back texture stays with whoever shows it.
    _textureCache.reset();
    _cacheValidity = false;
    _disposed = true;
}

void TextureBlur::SetBlurShader(std::shared_ptr<Engine::Shader> shader) {
    State().shader = std::move(shader);
}

const std::shared_ptr<Engine::Shader>& TextureBlur::blurShader() {
    return State().shader;
}

Engine::Material* TextureBlur::BlurMaterial() {
    BlurState& state = State();
    // The material is kept once made, so a shader has to be set before the first pass to be used.
    // When no shader is found nothing is stored, and the next call looks again.
    if (state.material == nullptr) {
        std::shared_ptr<Engine::Shader> shader = state.shader ? state.shader : Engine::Shader::Find("Velure/Blur");
        if (shader == nullptr) {
            return nullptr;
        }
        state.material = Engine::Material::Create(std::move(shader));
    }
    return state.material.get();
}

} // namespace FrennikBlur
