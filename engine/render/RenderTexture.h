#pragma once

#include <memory>

#include "engine/core/Object.h"

namespace Engine {

// Pixel formats of render targets: 8 bits per channel, or 16- or 32-bit floats.
enum class RenderTextureFormat { ARGB32, ARGBHalf, ARGBFloat, Default = ARGB32, DefaultHDR = ARGBHalf };
enum class FilterMode { Point, Bilinear, Trilinear };
enum class TextureWrapMode { Repeat, Clamp, Mirror };

// A texture cameras and blits draw into. The graphics device makes its pixels on first use (or Create) and frees
// them at Release or when the texture dies; the null device keeps only the description.
//
// Temporary targets come from a pool: GetTemporary hands out a free one of the same size, depth and format, or
// makes one; ReleaseTemporary gives it back. Targets left in the pool unused for a while are freed.
class RenderTexture : public Object {
public:
    // depth: 0 (no depth buffer), 16, 24 or 32 bits.
    RenderTexture(int width, int height, int depth = 0, RenderTextureFormat format = RenderTextureFormat::Default);

    int width() const { return _width; }
    int height() const { return _height; }
    int depth() const { return _depth; }
    RenderTextureFormat format() const { return _format; }
    FilterMode filterMode() const { return _filterMode; }
    void SetFilterMode(FilterMode mode) { _filterMode = mode; }
    TextureWrapMode wrapMode() const { return _wrapMode; }
    void SetWrapMode(TextureWrapMode mode) { _wrapMode = mode; }

    // Makes the pixels now (they are made on first use anyway).
    bool Create();
    bool IsCreated() const { return _created; }
    // Frees the pixels; the texture can be used again and is then made anew.
    void Release();

    static std::shared_ptr<RenderTexture> GetTemporary(int width, int height, int depth = 0,
                                                       RenderTextureFormat format = RenderTextureFormat::Default);
    // Back to the pool. A texture that is not a borrowed temporary is refused with a warning.
    static void ReleaseTemporary(const std::shared_ptr<RenderTexture>& texture);
    // How many temporaries the pool holds, lent out or free.
    static int temporaryCount();
    // Frees pooled temporaries nobody used in the last frames; the renderer calls it once a frame.
    static void CollectUnusedTemporaries();

    // The target drawing and read-back go to; null is the screen.
    static std::shared_ptr<RenderTexture> active();
    static void SetActive(std::shared_ptr<RenderTexture> texture);

    // For the graphics device: bumped at every Release, so it knows to make the pixels again.
    int generation() const { return _generation; }
    void MarkCreated() { _created = true; }

private:
    int _width;
    int _height;
    int _depth;
    RenderTextureFormat _format;
    FilterMode _filterMode = FilterMode::Bilinear;
    TextureWrapMode _wrapMode = TextureWrapMode::Clamp;
    bool _created = false;
    int _generation = 0;
};

} // namespace Engine
