/*
 * Describes a render target and leaves its pixels to the current GraphicsDevice. The static
 * methods share one state, a pool of temporaries and the active target. GetTemporary marks an
 * entry as lent, ReleaseTemporary marks it free and notes the frame, and CollectUnusedTemporaries
 * drops entries left free too long. The pool holds its own reference to each texture, so one that
 * is never given back stays in it.
 */
#include "engine/render/RenderTexture.h"

#include <algorithm>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Exceptions.h"
#include "engine/core/StaticReset.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/time/Time.h"

namespace Engine {
namespace {

// Pooled temporaries unused for this many frames are freed.
constexpr int kUnusedFrames = 15;

// releasedFrame counts only while lent is false.
struct PooledTexture {
    std::shared_ptr<RenderTexture> texture;
    bool lent = false;
    int releasedFrame = 0;
};

struct RenderTextureState {
    std::vector<PooledTexture> pool;
    std::shared_ptr<RenderTexture> active;
};

RenderTextureState& State() {
    static RenderTextureState& state = StaticReset::MakeState<RenderTextureState>("Engine::RenderTexture");
    return state;
}

} // namespace

RenderTexture::RenderTexture(int width, int height, int depth, RenderTextureFormat format)
    : _width(width), _height(height), _depth(depth), _format(format) {
    if (width <= 0 || height <= 0) {
        throw ArgumentException("RenderTexture: the size must be above zero (" + std::to_string(width) + "x" +
                                std::to_string(height) + ")");
    }
    if (depth != 0 && depth != 16 && depth != 24 && depth != 32) {
        throw ArgumentException("RenderTexture: the depth buffer has 0, 16, 24 or 32 bits");
    }
}

bool RenderTexture::Create() {
    // Stores the device's answer, so a failed creation leaves IsCreated false.
    _created = GraphicsDevice::current().CreateRenderTexture(*this);
    return _created;
}

void RenderTexture::Release() {
    GraphicsDevice::current().ReleaseRenderTexture(*this);
    _created = false;
    ++_generation;
}

std::shared_ptr<RenderTexture> RenderTexture::GetTemporary(int width, int height, int depth,
                                                           RenderTextureFormat format) {
    CollectUnusedTemporaries();
    for (auto& entry : State().pool) {
        const RenderTexture& t = *entry.texture;
        // Everything must match exactly; a larger free texture is not handed out instead.
        if (!entry.lent && t.width() == width && t.height() == height && t.depth() == depth && t.format() == format) {
            entry.lent = true;
            // The last borrower may have changed these modes, so they go back to a new texture's
            // defaults. Nothing here clears the old pixels.
            entry.texture->SetFilterMode(FilterMode::Bilinear);
            entry.texture->SetWrapMode(TextureWrapMode::Clamp);
            return entry.texture;
        }
    }
    auto texture = std::make_shared<RenderTexture>(width, height, depth, format);
    // The number is the pool's size at this moment, so names can repeat after a collection.
    texture->SetName("TempBuffer " + std::to_string(State().pool.size()) + " " + std::to_string(width) + "x" +
                     std::to_string(height));
    State().pool.push_back(PooledTexture{texture, true, 0});
    return texture;
}

void RenderTexture::ReleaseTemporary(const std::shared_ptr<RenderTexture>& texture) {
    if (!texture) {
        return;
    }
    for (auto& entry : State().pool) {
        if (entry.texture == texture) {
            // A second release changes nothing, so it does not restart the wait before the texture
            // is freed.
            if (entry.lent) {
                entry.lent = false;
                entry.releasedFrame = Time::frameCount();
            }
            return;
        }
    }
    Debug::LogWarning("RenderTexture.ReleaseTemporary: " + texture->name() + " is not a temporary render texture");
}

int RenderTexture::temporaryCount() {
    return static_cast<int>(State().pool.size());
}

void RenderTexture::CollectUnusedTemporaries() {
    int now = Time::frameCount();
    auto& pool = State().pool;
    std::erase_if(pool, [now](const PooledTexture& entry) {
        // Released in frame 100, a texture is kept through frame 115 and can be freed from 116 on.
        if (entry.lent || now - entry.releasedFrame <= kUnusedFrames) {
            return false;
        }
        // A texture given back while still the active target stays until another one is active.
        if (State().active == entry.texture) {
            return false;
        }
        // Frees the pixels explicitly, because a former borrower may still hold a reference that
        // keeps the object alive.
        entry.texture->Release();
        return true;
    });
}

std::shared_ptr<RenderTexture> RenderTexture::active() {
    return State().active;
}

void RenderTexture::SetActive(std::shared_ptr<RenderTexture> texture) {
    // Shares ownership, so the target lives at least as long as it is active.
    State().active = std::move(texture);
}

} // namespace Engine
