/*
 * Draws the theme's sprites from formulas instead of image files. Each sprite function hands
 * MakeSprite a function giving the opacity at a point, and MakeSprite samples it at pixel centres
 * into a white texture. A sprite is made on the first call and kept in a static, so callers share
 * one object.
 */
#include "engine/ui/UITheme.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace Engine::UI {
namespace {

// Pixels of the generated rounded sprites (their corners are the theme's radius).
constexpr int kSize = 48;

// Distance from a pixel centre to the edge of a rounded rectangle filling the image (negative inside).
float RoundedDistance(float x, float y, float size, float radius) {
    // The corner arcs are centred half - radius from the middle on each axis, and qx and qy
    // measure how far the point lies beyond that. For size 48 and radius 12, the point (47.5, 24)
    // gives qx = 11.5 and qy = -12, so the result is 11.5 + 0 - 12 = -0.5, half a pixel inside.
    float half = size / 2.0f;
    float qx = std::fabs(x - half) - (half - radius);
    float qy = std::fabs(y - half) - (half - radius);
    float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
    return outside + std::min(std::max(qx, qy), 0.0f) - radius;
}

std::shared_ptr<Sprite> MakeSprite(int size, const std::function<float(float, float)>& alphaAt, const char* name) {
    // Starts all channels at 255; the loop rewrites only alpha, so transparent pixels stay white
    // too.
    std::vector<std::uint8_t> pixels(static_cast<size_t>(size) * static_cast<size_t>(size) * 4, 255);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            float alpha = std::clamp(alphaAt(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f), 0.0f, 1.0f);
            pixels[(static_cast<size_t>(y) * static_cast<size_t>(size) + static_cast<size_t>(x)) * 4 + 3] =
                static_cast<std::uint8_t>(std::lround(alpha * 255.0f));
        }
    }
    auto texture = std::make_shared<Texture2D>(size, size, std::move(pixels));
    texture->SetName(name);
    auto sprite = Sprite::Create(texture, Rect(0.0f, 0.0f, static_cast<float>(size), static_cast<float>(size)),
                                 Vector2(0.5f, 0.5f), 100.0f);
    sprite->SetName(name);
    return sprite;
}

} // namespace

const UITheme& UITheme::Default() {
    static const UITheme theme;
    return theme;
}

std::shared_ptr<Sprite> UITheme::GlassSprite() {
    static std::shared_ptr<Sprite> sprite = MakeSprite(
        kSize,
        [](float x, float y) {
            float d = RoundedDistance(x, y, static_cast<float>(kSize), Default().radius);
            float coverage = std::clamp(0.5f - d, 0.0f, 1.0f);
            // Within 1 px of the edge: the border; inside: the fill.
            float border = std::clamp(1.5f + d, 0.0f, 1.0f);
            // Blends from the border's 0.18 to the fill's 0.06: d = -0.5 gives border 1 and alpha
            // 0.18, d = -1.5 gives border 0 and alpha 0.06. Coverage fades the outer edge.
            return coverage * (0.06f + (0.18f - 0.06f) * border);
        },
        "Glass Panel");
    return sprite;
}

std::shared_ptr<Sprite> UITheme::RoundedSprite() {
    static std::shared_ptr<Sprite> sprite = MakeSprite(
        kSize,
        [](float x, float y) {
            return std::clamp(0.5f - RoundedDistance(x, y, static_cast<float>(kSize), Default().radius), 0.0f, 1.0f);
        },
        "Rounded");
    return sprite;
}

std::shared_ptr<Sprite> UITheme::CircleSprite() {
    // A radius of 32 with a one-pixel soft edge: opaque up to 31.5 from the centre, half at 32,
    // clear from 32.5.
    static std::shared_ptr<Sprite> sprite = MakeSprite(
        64, [](float x, float y) { return std::clamp(32.5f - std::hypot(x - 32.0f, y - 32.0f), 0.0f, 1.0f); },
        "Circle");
    return sprite;
}

} // namespace Engine::UI
