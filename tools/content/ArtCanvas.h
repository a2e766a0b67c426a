/*
 * Shapes are painted as floats in memory and become bytes only at the end. The drawing calls work
 * out a coverage or an amount of light for each pixel and hand it to Blend, which paints over, or
 * to Add, which brightens. Gradient replaces whole pixels, so it belongs before anything it should
 * lie under; otherwise the order of calls is the order of the layers. Save and Rgba8 read the
 * canvas without changing it. Text needs an open font, which comes from FontFile's path through
 * the cache in Fonts, once SDL_ttf has been initialised.
 */
#pragma once

// The drawing kit of the content tools: a float RGBA canvas with gradients, glows, luminous rays, anti-aliased
// polygons and glowing text in Noto Sans CJK Bold (found through fontconfig, set with SDL2_ttf), in the palette of
// the game's look. Everything here is deterministic, so the pictures and clips drawn with it can be made again.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace ORVANE::Tools {

// Components run from 0 to 1. There is no alpha here: opacity or strength is passed to the drawing
// calls separately.
struct Colour {
    float r = 0, g = 0, b = 0;
};

// Takes 0xRRGGBB: 0xFFB84F gives r = 255/255 = 1, g = 184/255 = 0.72 and b = 79/255 = 0.31.
inline Colour Hex(unsigned rgb) {
    return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f, static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
            static_cast<float>(rgb & 0xFF) / 255.0f};
}

// t is not clamped: 0 gives a, 1 gives b, and values outside that range run past the two colours.
inline Colour Lerp(Colour a, Colour b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// Prismatic hues for the split light of the accents.
inline Colour Spectrum(float t) {
    // The first hue is repeated at the end, so the cycle closes without a jump when t wraps.
    const Colour stops[] = {Hex(0x4FE3FF), Hex(0x8C7BFF), Hex(0xFF4FD8), Hex(0xFFB84F), Hex(0x5CF2A6), Hex(0x4FE3FF)};
    t = t - std::floor(t);
    const float x = t * 5.0f;
    // t = 0.5 gives x = 2.5, so i = 2 and the result lies halfway between the third and fourth
    // stops. A tiny negative t can round to exactly 1 in the line that wraps it, which makes x =
    // 5; the cap at 4 keeps i + 1 inside the table.
    const int i = std::min(4, static_cast<int>(x));
    return Lerp(stops[i], stops[i + 1], x - static_cast<float>(i));
}

class Canvas {
public:
    // Starts as transparent black, so whatever is not drawn on stays see-through in a picture
    // saved with alpha.
    Canvas(int width, int height) : w(width), h(height), rgba(static_cast<std::size_t>(width * height) * 4, 0.0f) {}

    int w, h;
    // Four floats a pixel (r, g, b, coverage), rows from the top without padding. Over, FadeTo,
    // Rgba8 and Save step through it by that layout.
    std::vector<float> rgba;

    // There is no bounds check, so callers clip first. On a canvas 256 wide, pixel (1, 2) starts
    // at (2 * 256 + 1) * 4 = 2052.
    float* At(int x, int y) { return &rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + x) * 4]; }

    // Pixels outside the canvas are ignored, so shapes may hang over the edges. Colour and
    // coverage move by the same share, which keeps colours multiplied by coverage: on an empty
    // pixel, a channel of 1 at alpha 0.5 leaves 0.5 in both, and a second pass leaves 0.75.
    void Blend(int x, int y, Colour c, float alpha) {
        if (x < 0 || y < 0 || x >= w || y >= h || alpha <= 0) {
            return;
        }
        float* p = At(x, y);
        alpha = std::min(alpha, 1.0f);
        p[0] += (c.r - p[0]) * alpha;
        p[1] += (c.g - p[1]) * alpha;
        p[2] += (c.b - p[2]) * alpha;
        p[3] += (1.0f - p[3]) * alpha;
    }
    // Brightens and never darkens; overlapping light stops at 1 in each channel. Coverage grows by
    // the same amount, so a glow on a transparent canvas still shows once saved with alpha.
    void Add(int x, int y, Colour c, float amount) {
        if (x < 0 || y < 0 || x >= w || y >= h || amount <= 0) {
            return;
        }
        float* p = At(x, y);
        p[0] = std::min(1.0f, p[0] + c.r * amount);
        p[1] = std::min(1.0f, p[1] + c.g * amount);
        p[2] = std::min(1.0f, p[2] + c.b * amount);
        p[3] = std::min(1.0f, p[3] + amount);
    }

    // A diagonal gradient between two field colours.
    void Gradient(Colour a, Colour b, float angle) {
        const float dx = std::cos(angle), dy = std::sin(angle);
        // The canvas's extent along the gradient's direction, so that t runs from 0 to 1 between
        // opposite edges or corners. At angle 0 and w = 1920 the span is 1920: x = 0 gives t = 0
        // and x = 960 gives 0.5.
        const float span = std::fabs(dx) * static_cast<float>(w) + std::fabs(dy) * static_cast<float>(h);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                float t =
                    ((static_cast<float>(x) - w * 0.5f) * dx + (static_cast<float>(y) - h * 0.5f) * dy) / span + 0.5f;
                t = std::clamp(t, 0.0f, 1.0f);
                // Smoothstep eases both ends: t = 0.25 becomes 0.0625 * 2.5 = 0.156.
                const Colour c = Lerp(a, b, t * t * (3 - 2 * t));
                float* p = At(x, y);
                p[0] = c.r;
                p[1] = c.g;
                p[2] = c.b;
                p[3] = 1.0f;
            }
        }
    }

    // Light falls off with the square of (1 - d): halfway to the rim, strength 0.2 adds 0.2 * 0.5
    // * 0.5 = 0.05. The radius is a divisor and has to be above zero.
    void Glow(float cx, float cy, float radius, Colour c, float strength) {
        // The box is cut to the canvas: a centre outside it still lights the part within reach,
        // and a glow wholly outside leaves the loops empty.
        const int x0 = std::max(0, static_cast<int>(cx - radius)), x1 = std::min(w - 1, static_cast<int>(cx + radius));
        const int y0 = std::max(0, static_cast<int>(cy - radius)), y1 = std::min(h - 1, static_cast<int>(cy + radius));
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) {
                const float d = std::hypot(static_cast<float>(x) - cx, static_cast<float>(y) - cy) / radius;
                if (d < 1) {
                    Add(x, y, c, strength * (1 - d) * (1 - d));
                }
            }
        }
    }

    // A soft luminous line; `width` is the half width of its glow in pixels.
    void Ray(float x0, float y0, float x1, float y1, float width, Colour c, float strength) {
        const int bx0 = std::max(0, static_cast<int>(std::min(x0, x1) - width));
        const int bx1 = std::min(w - 1, static_cast<int>(std::max(x0, x1) + width));
        const int by0 = std::max(0, static_cast<int>(std::min(y0, y1) - width));
        const int by1 = std::min(h - 1, static_cast<int>(std::max(y0, y1) + width));
        const float vx = x1 - x0, vy = y1 - y0;
        // The floor keeps a segment of no length from dividing by zero; it then draws a round
        // spot.
        const float len2 = std::max(1e-6f, vx * vx + vy * vy);
        for (int y = by0; y <= by1; ++y) {
            for (int x = bx0; x <= bx1; ++x) {
                const float px = static_cast<float>(x) - x0, py = static_cast<float>(y) - y0;
                // Position of the nearest point on the segment, 0 at the start and 1 at the end.
                // The clamp gives the line rounded ends instead of letting it run on.
                const float t = std::clamp((px * vx + py * vy) / len2, 0.0f, 1.0f);
                const float d = std::hypot(px - vx * t, py - vy * t) / width;
                if (d < 1) {
                    // Falls from full strength to 0.15 of it at (x1, y1), so swapping the two ends
                    // changes the picture.
                    const float fade = 1.0f - t * 0.85f; // rays thin out away from their source
                    Add(x, y, c, strength * fade * (1 - d) * (1 - d));
                }
            }
        }
    }

    // A filled polygon, 4x4 samples per pixel, blended with the colour and opacity.
    void Polygon(const std::vector<std::array<float, 2>>& points, Colour c, float alpha) {
        // The limits start inverted so that the first point replaces them. With no points they
        // stay inverted and the loops below do not run.
        float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
        for (const auto& p : points) {
            minX = std::min(minX, p[0]);
            maxX = std::max(maxX, p[0]);
            minY = std::min(minY, p[1]);
            maxY = std::max(maxY, p[1]);
        }
        for (int y = std::max(0, static_cast<int>(minY)); y <= std::min(h - 1, static_cast<int>(maxY)); ++y) {
            for (int x = std::max(0, static_cast<int>(minX)); x <= std::min(w - 1, static_cast<int>(maxX)); ++x) {
                int inside = 0;
                for (int sy = 0; sy < 4; ++sy) {
                    for (int sx = 0; sx < 4; ++sx) {
                        // Samples sit at 0.125, 0.375, 0.625 and 0.875 of the pixel both ways, and
                        // a hit counts as 1. An edge pixel with 8 hits of 16 gets half the alpha.
                        inside += Contains(points, static_cast<float>(x) + (sx + 0.5f) / 4,
                                           static_cast<float>(y) + (sy + 0.5f) / 4);
                    }
                }
                if (inside > 0) {
                    Blend(x, y, c, alpha * static_cast<float>(inside) / 16.0f);
                }
            }
        }
    }

    // The modulo joins the last point back to the first. Each side is a Ray, brightest at its own
    // starting point, so the order of the points decides where the light gathers.
    void Outline(const std::vector<std::array<float, 2>>& points, float width, Colour c, float strength) {
        for (std::size_t i = 0; i < points.size(); ++i) {
            const auto& a = points[i];
            const auto& b = points[(i + 1) % points.size()];
            Ray(a[0], a[1], b[0], b[1], width, c, strength);
        }
    }

    // Lays a layer drawn on a transparent canvas of the same size (colours times coverage, as Blend and Add leave
    // them) over this one, at the opacity.
    void Over(const Canvas& layer, float opacity) {
        // One index walks both buffers, so the layer must not be smaller. This canvas keeps its
        // own coverage.
        for (std::size_t i = 0; i < rgba.size(); i += 4) {
            const float a = std::min(1.0f, layer.rgba[i + 3] * opacity);
            if (a <= 0) {
                continue;
            }
            for (std::size_t c = 0; c < 3; ++c) {
                // Layer colours already carry their coverage, so only the opacity scales them.
                // Base 0.2 under a layer value of 0.4 with coverage 0.5, at opacity 1, gives 0.2 *
                // 0.5 + 0.4 = 0.5.
                rgba[i + c] = std::min(1.0f, rgba[i + c] * (1 - a) + layer.rgba[i + c] * opacity);
            }
        }
    }

    // Moves every pixel towards a colour (a fade to or from the field).
    void FadeTo(Colour c, float amount) {
        if (amount <= 0) {
            return;
        }
        // An amount of 1 lands on the colour, and more than 1 would overshoot it. Coverage is not
        // touched.
        for (std::size_t i = 0; i < rgba.size(); i += 4) {
            rgba[i] += (c.r - rgba[i]) * amount;
            rgba[i + 1] += (c.g - rgba[i + 1]) * amount;
            rgba[i + 2] += (c.b - rgba[i + 2]) * amount;
        }
    }

    // Opaque 8-bit RGBA, the top row first.
    std::vector<unsigned char> Rgba8() const {
        std::vector<unsigned char> bytes(rgba.size());
        for (std::size_t i = 0; i < rgba.size(); ++i) {
            bytes[i] =
                (i % 4 == 3) ? 255 : static_cast<unsigned char>(std::lround(std::clamp(rgba[i], 0.0f, 1.0f) * 255.0f));
        }
        return bytes;
    }

    // Even-odd test: a line going right from the point flips the answer at each side it crosses.
    // In a square from 0 to 4, the point (1, 1) crosses only the side at x = 4, so it is inside.
    static bool Contains(const std::vector<std::array<float, 2>>& points, float x, float y) {
        bool inside = false;
        for (std::size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
            const auto& a = points[i];
            const auto& b = points[j];
            // The first half picks sides that span y. It also drops level sides, whose b[1] - a[1]
            // would be a zero divisor, and must therefore stay in front of the division.
            if ((a[1] > y) != (b[1] > y) && x < (b[0] - a[0]) * (y - a[1]) / (b[1] - a[1]) + a[0]) {
                inside = !inside;
            }
        }
        return inside;
    }

    // Text drawn centred at (cx, cy) with a soft glow of the accent behind it (none when glowStrength is 0).
    void Text(TTF_Font* font, const std::string& text, float cx, float cy, Colour colour, Colour glow,
              float glowStrength = 0.018f) {
        // Set in white because only the alpha of the result is used; the colours come from the
        // arguments.
        SDL_Surface* rendered = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
        if (rendered == nullptr) {
            throw std::runtime_error(std::string("cannot set text: ") + TTF_GetError());
        }
        // RGBA32 fixes the byte order in memory on either endianness, so alpha is at offset 3 of
        // each pixel below.
        SDL_Surface* surface = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(rendered);
        const int left = static_cast<int>(cx) - surface->w / 2, top = static_cast<int>(cy) - surface->h / 2;
        const auto* pixels = static_cast<const unsigned char*>(surface->pixels);
        const int spread = std::max(2, surface->h / 6);
        // Works in 2x2 blocks to save time and reaches `spread` pixels beyond the text on each
        // side. A glowStrength of 0 skips the loop.
        for (int y = -spread; glowStrength > 0 && y < surface->h + spread; y += 2) {
            for (int x = -spread; x < surface->w + spread; x += 2) {
                // A cheap glow: the coverage around the pixel, sampled sparsely.
                float cover = 0;
                // Takes 3 or 4 samples each way: a spread of 8 steps by 5 through -8, -3, 2 and 7.
                // The sum is not averaged, so 16 full samples at 0.018 add 0.288.
                for (int k = -spread; k <= spread; k += spread / 2 + 1) {
                    for (int m = -spread; m <= spread; m += spread / 2 + 1) {
                        const int sx = x + m, sy = y + k;
                        if (sx >= 0 && sy >= 0 && sx < surface->w && sy < surface->h) {
                            cover += static_cast<float>(pixels[sy * surface->pitch + sx * 4 + 3]) / 255.0f;
                        }
                    }
                }
                if (cover > 0) {
                    for (int dy = 0; dy < 2; ++dy) {
                        for (int dx = 0; dx < 2; ++dx) {
                            Add(left + x + dx, top + y + dy, glow, cover * glowStrength);
                        }
                    }
                }
            }
        }
        // The letters go on after the glow so that their edges stay crisp. Rows are found by
        // pitch, as a surface may pad them.
        for (int y = 0; y < surface->h; ++y) {
            for (int x = 0; x < surface->w; ++x) {
                Blend(left + x, top + y, colour, static_cast<float>(pixels[y * surface->pitch + x * 4 + 3]) / 255.0f);
            }
        }
        SDL_FreeSurface(surface);
    }

    // Without alpha, coverage is dropped. With it, colours are written as the canvas holds them,
    // coverage already multiplied in.
    void Save(const std::filesystem::path& file, bool alpha) const {
        std::filesystem::create_directories(file.parent_path());
        const int channels = alpha ? 4 : 3;
        std::vector<unsigned char> bytes(static_cast<std::size_t>(w * h * channels));
        for (std::size_t i = 0, n = static_cast<std::size_t>(w * h); i < n; ++i) {
            for (int c = 0; c < channels; ++c) {
                // Channels are quantised to 6 bits in opaque pictures: smooth gradients then pack far smaller.
                float v = std::clamp(rgba[i * 4 + static_cast<std::size_t>(c)], 0.0f, 1.0f);
                int byte = static_cast<int>(std::lround(v * 255.0f));
                if (!alpha) {
                    // Each group of four levels goes to one near its middle: 128 to 131 become
                    // 130, 0 becomes 2 and 255 becomes 254.
                    byte = std::min(255, (byte / 4) * 4 + 2);
                }
                bytes[i * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)] =
                    static_cast<unsigned char>(byte);
            }
        }
        // The surface borrows the pixels of `bytes` and does not copy them, so the vector has to
        // outlive it.
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
            bytes.data(), w, h, channels * 8, w * channels, alpha ? SDL_PIXELFORMAT_RGBA32 : SDL_PIXELFORMAT_RGB24);
        if (surface == nullptr || IMG_SavePNG(surface, file.string().c_str()) != 0) {
            throw std::runtime_error("cannot write " + file.string() + ": " + IMG_GetError());
        }
        SDL_FreeSurface(surface);
        std::printf("%s: %dx%d, %ju bytes\n", file.string().c_str(), w, h,
                    static_cast<std::uintmax_t>(std::filesystem::file_size(file)));
    }
};

inline std::string FontFile() {
    FcConfig* config = FcInitLoadConfigAndFonts();
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("Noto Sans CJK SC:style=Bold"));
    // Both substitutions have to come before FcFontMatch, which expects a completed pattern.
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config, pattern, &result);
    std::string file;
    FcChar8* path = nullptr;
    if (match != nullptr && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch) {
        // The path belongs to the match, so it is copied before the pattern is destroyed.
        file = reinterpret_cast<const char*>(path);
    }
    if (match != nullptr) {
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    FcConfigDestroy(config);
    // Fontconfig offers its nearest font when the wanted one is absent, so a match proves nothing
    // until the file name is checked.
    if (file.find("NotoSansCJK") == std::string::npos) {
        throw std::runtime_error("Noto Sans CJK Bold is not installed (fonts-noto-cjk)");
    }
    return file;
}

// Opens a font once per size and owns it: callers must not close what Get returns, and the object
// has to be destroyed before TTF_Quit.
class Fonts {
public:
    explicit Fonts(std::string file) : _file(std::move(file)) {}
    ~Fonts() {
        for (auto& [size, font] : _open) {
            TTF_CloseFont(font);
        }
    }
    TTF_Font* Get(int size) {
        // A linear search is enough for the handful of sizes a run uses.
        for (auto& [s, font] : _open) {
            if (s == size) {
                return font;
            }
        }
        TTF_Font* font = TTF_OpenFont(_file.c_str(), size);
        if (font == nullptr) {
            throw std::runtime_error(std::string("cannot open the title font: ") + TTF_GetError());
        }
        _open.emplace_back(size, font);
        return font;
    }

private:
    std::string _file;
    std::vector<std::pair<int, TTF_Font*>> _open;
};

} // namespace ORVANE::Tools
