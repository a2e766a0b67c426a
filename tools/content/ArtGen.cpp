// orvane_artgen: draws the pictures of the first content pack into a content folder, in the look of the game:
// gradients of the field colours, translucent geometric prisms with luminous edges, light rays, and titles set in
// Noto Sans CJK Bold (found through fontconfig, drawn with SDL2_ttf). Each picture has its own seed, so the pack can
// be drawn again exactly.
//
//     orvane_artgen CONTENT_DIR
//
// Level illustrations are 1920x1080 and their small forms 512x288; avatars and character switches 256x256.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/content/PackPlan.h"

namespace {

namespace fs = std::filesystem;
using ORVANE::Tools::LevelPlan;

struct Colour {
    float r = 0, g = 0, b = 0;
};

Colour Hex(unsigned rgb) {
    return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f, static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
            static_cast<float>(rgb & 0xFF) / 255.0f};
}

Colour Lerp(Colour a, Colour b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// Prismatic hues for the split light of the accents.
Colour Spectrum(float t) {
    const Colour stops[] = {Hex(0x4FE3FF), Hex(0x8C7BFF), Hex(0xFF4FD8), Hex(0xFFB84F), Hex(0x5CF2A6), Hex(0x4FE3FF)};
    t = t - std::floor(t);
    const float x = t * 5.0f;
    const int i = std::min(4, static_cast<int>(x));
    return Lerp(stops[i], stops[i + 1], x - static_cast<float>(i));
}

class Canvas {
public:
    Canvas(int width, int height) : w(width), h(height), rgba(static_cast<std::size_t>(width * height) * 4, 0.0f) {}

    int w, h;
    std::vector<float> rgba;

    float* At(int x, int y) { return &rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + x) * 4]; }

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
        const float span = std::fabs(dx) * static_cast<float>(w) + std::fabs(dy) * static_cast<float>(h);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                float t =
                    ((static_cast<float>(x) - w * 0.5f) * dx + (static_cast<float>(y) - h * 0.5f) * dy) / span + 0.5f;
                t = std::clamp(t, 0.0f, 1.0f);
                const Colour c = Lerp(a, b, t * t * (3 - 2 * t));
                float* p = At(x, y);
                p[0] = c.r;
                p[1] = c.g;
                p[2] = c.b;
                p[3] = 1.0f;
            }
        }
    }

    void Glow(float cx, float cy, float radius, Colour c, float strength) {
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
        const float len2 = std::max(1e-6f, vx * vx + vy * vy);
        for (int y = by0; y <= by1; ++y) {
            for (int x = bx0; x <= bx1; ++x) {
                const float px = static_cast<float>(x) - x0, py = static_cast<float>(y) - y0;
                const float t = std::clamp((px * vx + py * vy) / len2, 0.0f, 1.0f);
                const float d = std::hypot(px - vx * t, py - vy * t) / width;
                if (d < 1) {
                    const float fade = 1.0f - t * 0.85f; // rays thin out away from their source
                    Add(x, y, c, strength * fade * (1 - d) * (1 - d));
                }
            }
        }
    }

    // A filled polygon, 4x4 samples per pixel, blended with the colour and opacity.
    void Polygon(const std::vector<std::array<float, 2>>& points, Colour c, float alpha) {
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

    void Outline(const std::vector<std::array<float, 2>>& points, float width, Colour c, float strength) {
        for (std::size_t i = 0; i < points.size(); ++i) {
            const auto& a = points[i];
            const auto& b = points[(i + 1) % points.size()];
            Ray(a[0], a[1], b[0], b[1], width, c, strength);
        }
    }

    static bool Contains(const std::vector<std::array<float, 2>>& points, float x, float y) {
        bool inside = false;
        for (std::size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
            const auto& a = points[i];
            const auto& b = points[j];
            if ((a[1] > y) != (b[1] > y) && x < (b[0] - a[0]) * (y - a[1]) / (b[1] - a[1]) + a[0]) {
                inside = !inside;
            }
        }
        return inside;
    }

    // Text drawn centred at (cx, cy) with a soft glow of the accent behind it.
    void Text(TTF_Font* font, const std::string& text, float cx, float cy, Colour colour, Colour glow) {
        SDL_Surface* rendered = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
        if (rendered == nullptr) {
            throw std::runtime_error(std::string("cannot set text: ") + TTF_GetError());
        }
        SDL_Surface* surface = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(rendered);
        const int left = static_cast<int>(cx) - surface->w / 2, top = static_cast<int>(cy) - surface->h / 2;
        const auto* pixels = static_cast<const unsigned char*>(surface->pixels);
        const int spread = std::max(2, surface->h / 6);
        for (int y = -spread; y < surface->h + spread; y += 2) {
            for (int x = -spread; x < surface->w + spread; x += 2) {
                // A cheap glow: the coverage around the pixel, sampled sparsely.
                float cover = 0;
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
                            Add(left + x + dx, top + y + dy, glow, cover * 0.018f);
                        }
                    }
                }
            }
        }
        for (int y = 0; y < surface->h; ++y) {
            for (int x = 0; x < surface->w; ++x) {
                Blend(left + x, top + y, colour, static_cast<float>(pixels[y * surface->pitch + x * 4 + 3]) / 255.0f);
            }
        }
        SDL_FreeSurface(surface);
    }

    void Save(const fs::path& file, bool alpha) const {
        fs::create_directories(file.parent_path());
        const int channels = alpha ? 4 : 3;
        std::vector<unsigned char> bytes(static_cast<std::size_t>(w * h * channels));
        for (std::size_t i = 0, n = static_cast<std::size_t>(w * h); i < n; ++i) {
            for (int c = 0; c < channels; ++c) {
                // Channels are quantised to 6 bits in opaque pictures: smooth gradients then pack far smaller.
                float v = std::clamp(rgba[i * 4 + static_cast<std::size_t>(c)], 0.0f, 1.0f);
                int byte = static_cast<int>(std::lround(v * 255.0f));
                if (!alpha) {
                    byte = std::min(255, (byte / 4) * 4 + 2);
                }
                bytes[i * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)] =
                    static_cast<unsigned char>(byte);
            }
        }
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
            bytes.data(), w, h, channels * 8, w * channels, alpha ? SDL_PIXELFORMAT_RGBA32 : SDL_PIXELFORMAT_RGB24);
        if (surface == nullptr || IMG_SavePNG(surface, file.string().c_str()) != 0) {
            throw std::runtime_error("cannot write " + file.string() + ": " + IMG_GetError());
        }
        SDL_FreeSurface(surface);
        std::printf("%s: %dx%d, %ju bytes\n", file.string().c_str(), w, h,
                    static_cast<std::uintmax_t>(fs::file_size(file)));
    }
};

std::string FontFile() {
    FcConfig* config = FcInitLoadConfigAndFonts();
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("Noto Sans CJK SC:style=Bold"));
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config, pattern, &result);
    std::string file;
    FcChar8* path = nullptr;
    if (match != nullptr && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch) {
        file = reinterpret_cast<const char*>(path);
    }
    if (match != nullptr) {
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    FcConfigDestroy(config);
    if (file.find("NotoSansCJK") == std::string::npos) {
        throw std::runtime_error("Noto Sans CJK Bold is not installed (fonts-noto-cjk)");
    }
    return file;
}

class Fonts {
public:
    explicit Fonts(std::string file) : _file(std::move(file)) {}
    ~Fonts() {
        for (auto& [size, font] : _open) {
            TTF_CloseFont(font);
        }
    }
    TTF_Font* Get(int size) {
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

// The background of the pack's pictures: field gradient, light rays from a corner and translucent prisms.
void Scene(Canvas& canvas, unsigned seed, Colour deep, Colour raised, Colour accent, int prisms) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    const float w = static_cast<float>(canvas.w), h = static_cast<float>(canvas.h);
    const float s = w / 1920.0f;
    canvas.Gradient(deep, raised, 0.6f + unit(rng) * 0.8f);
    const float sx = w * (0.15f + 0.7f * unit(rng)), sy = -h * 0.1f;
    canvas.Glow(sx, sy + h * 0.1f, h * 0.9f, accent, 0.18f);
    for (int i = 0; i < 9; ++i) {
        const float angle = 0.35f + unit(rng) * 2.45f;
        const float len = h * (0.9f + unit(rng) * 0.6f);
        canvas.Ray(sx, sy, sx + std::cos(angle) * len, sy + std::sin(angle) * len, (6 + unit(rng) * 26) * s,
                   Lerp(accent, Spectrum(unit(rng)), 0.4f), 0.16f + unit(rng) * 0.12f);
    }
    for (int i = 0; i < prisms; ++i) {
        const float cx = w * (0.08f + 0.84f * unit(rng)), cy = h * (0.15f + 0.75f * unit(rng));
        const float r = h * (0.06f + 0.22f * unit(rng));
        const float turn = unit(rng) * 6.2832f;
        const int sides = 3 + static_cast<int>(unit(rng) * 2.0f); // triangles and diamonds
        std::vector<std::array<float, 2>> points;
        for (int k = 0; k < sides; ++k) {
            const float a = turn + 6.2832f * static_cast<float>(k) / static_cast<float>(sides);
            points.push_back({cx + std::cos(a) * r, cy + std::sin(a) * r * 1.15f});
        }
        const Colour tint = Lerp(accent, Spectrum(unit(rng)), 0.5f);
        canvas.Polygon(points, Lerp(raised, tint, 0.35f), 0.28f + 0.2f * unit(rng));
        canvas.Outline(points, 2.5f * s, Lerp(Hex(0xEAF2FF), tint, 0.5f), 0.55f);
        // The light a prism splits: a short fan of spectral rays from its lowest corner.
        const auto low =
            *std::max_element(points.begin(), points.end(), [](const auto& a, const auto& b) { return a[1] < b[1]; });
        for (int k = 0; k < 5; ++k) {
            const float a = 1.2f + 0.12f * static_cast<float>(k);
            canvas.Ray(low[0], low[1], low[0] + std::cos(a) * r * 1.6f, low[1] + std::sin(a) * r * 1.6f, 3.0f * s,
                       Spectrum(static_cast<float>(k) / 5.0f), 0.35f);
        }
    }
}

void Illustration(Fonts& fonts, const LevelPlan& plan, const fs::path& folder) {
    const Colour deep = Hex(plan.colours[0]), raised = Hex(plan.colours[1]), accent = Hex(plan.colours[2]);
    for (const bool mini : {false, true}) {
        Canvas canvas(mini ? 512 : 1920, mini ? 288 : 1080);
        const float s = static_cast<float>(canvas.w) / 1920.0f;
        Scene(canvas, plan.seed, deep, raised, accent, mini ? 4 : 6);
        canvas.Text(fonts.Get(static_cast<int>((mini ? 200.0f : 128.0f) * s)), plan.title, canvas.w * 0.5f,
                    canvas.h * 0.46f, Hex(0xEAF2FF), accent);
        if (!mini) {
            canvas.Text(fonts.Get(44), plan.subtitle, canvas.w * 0.5f, canvas.h * 0.46f + 120, Hex(0x9FB0CC), accent);
        }
        canvas.Save(folder / (mini ? "Illustration_Mini.png" : "Illustration.png"), false);
    }
}

// A standing figure of stacked prisms: head, shoulders and a long coat of facets.
void Figure(Canvas& canvas, unsigned seed, Colour accent, float scale, float cx, float top) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    auto facet = [&](std::vector<std::array<float, 2>> points, float mix) {
        for (auto& p : points) {
            p[0] = cx + p[0] * scale;
            p[1] = top + p[1] * scale;
        }
        const Colour tint = Lerp(accent, Spectrum(unit(rng)), mix);
        canvas.Polygon(points, Lerp(Hex(0x1A2234), tint, 0.55f), 0.82f);
        canvas.Outline(points, 2.0f * scale, Lerp(Hex(0xEAF2FF), tint, 0.4f), 0.6f);
    };
    facet({{-60, 0}, {60, 0}, {75, 130}, {0, 175}, {-75, 130}}, 0.2f);          // head
    facet({{-190, 230}, {190, 230}, {120, 330}, {-120, 330}}, 0.3f);            // shoulders
    facet({{-120, 330}, {120, 330}, {170, 900}, {0, 960}, {-170, 900}}, 0.25f); // coat
    facet({{-190, 230}, {-120, 330}, {-240, 700}, {-290, 640}}, 0.5f);          // arms
    facet({{190, 230}, {120, 330}, {240, 700}, {290, 640}}, 0.5f);
    facet({{-150, 960}, {-20, 960}, {-40, 1500}, {-130, 1500}}, 0.35f); // legs
    facet({{20, 960}, {150, 960}, {130, 1500}, {40, 1500}}, 0.35f);
    canvas.Glow(cx, top + 90 * scale, 140 * scale, accent, 0.25f);
    for (int k = 0; k < 7; ++k) {
        const float a = -0.9f + 0.3f * static_cast<float>(k);
        canvas.Ray(cx, top + 480 * scale, cx + std::sin(a) * 900 * scale, top + (480 + std::cos(a) * 900) * scale,
                   3.0f * scale, Spectrum(static_cast<float>(k) / 7.0f), 0.22f);
    }
}

void Character(Fonts& fonts, const fs::path& folder, unsigned seed, Colour accent, const std::string& name) {
    {
        Canvas main(1024, 2048); // transparent, only the figure
        Figure(main, seed, accent, 1.25f, 512, 80);
        main.Save(folder / "Main.png", true);
    }
    {
        Canvas pause(1024, 1024);
        Figure(pause, seed, accent, 0.62f, 512, 40);
        pause.Save(folder / "Pause.png", true);
    }
    {
        Canvas square(512, 512);
        Scene(square, seed + 1, Hex(0x0B0E17), Hex(0x1A2234), accent, 2);
        Figure(square, seed, accent, 0.55f, 256, 40);
        square.Text(fonts.Get(44), name, 256, 460, Hex(0xEAF2FF), accent);
        square.Save(folder / "DescriptionSquare.png", false);
    }
    for (const bool on : {true, false}) {
        Canvas avatar(256, 256);
        const Colour field = on ? Hex(0x1A2234) : Hex(0x0B0E17);
        avatar.Gradient(field, Hex(0x121826), 1.2f);
        Figure(avatar, seed, on ? accent : Hex(0x9FB0CC), 0.16f, 128, 24);
        avatar.Outline({{4, 4}, {252, 4}, {252, 252}, {4, 252}}, 3.0f, on ? accent : Hex(0x9FB0CC), on ? 0.9f : 0.3f);
        avatar.Save(folder / (on ? "Switch_On.png" : "Switch_Off.png"), false);
    }
}

// The default skin: notes, holds, tracks and backgrounds, drawn as luminous glass shapes.
void Skin(const fs::path& folder) {
    const Colour white = Hex(0xEAF2FF), cyan = Hex(0x4FE3FF), amber = Hex(0xFFB84F), magenta = Hex(0xFF4FD8);
    auto bar = [&](const std::string& name, Colour c, bool highlight, bool chevron, bool lozenge) {
        Canvas note(256, 64);
        std::vector<std::array<float, 2>> shape =
            lozenge ? std::vector<std::array<float, 2>>{{64, 32}, {128, 8}, {192, 32}, {128, 56}}
                    : std::vector<std::array<float, 2>>{{10, 18}, {246, 18}, {246, 46}, {10, 46}};
        note.Polygon(shape, Lerp(c, white, 0.35f), 0.92f);
        note.Outline(shape, 2.0f, white, highlight ? 1.0f : 0.5f);
        if (chevron) {
            note.Outline({{104, 44}, {128, 22}, {152, 44}}, 3.0f, white, 0.9f);
        }
        if (highlight) {
            note.Outline({{3, 11}, {253, 11}, {253, 53}, {3, 53}}, 3.0f, white, 0.9f);
        }
        note.Save(folder / (name + ".png"), true);
    };
    for (const bool hl : {false, true}) {
        const std::string suffix = hl ? "_HL" : "";
        bar("Note_Click" + suffix, cyan, hl, false, false);
        bar("Note_Drag" + suffix, amber, hl, false, true);
        bar("Note_Flick" + suffix, magenta, hl, true, false);
        bar("Note_DFlick" + suffix, magenta, hl, true, false);
        bar("Note_Hold" + suffix, cyan, hl, false, false);
    }
    auto strip = [&](const std::string& name, int w, int h, Colour c, float alpha, bool glowLine) {
        Canvas canvas(w, h);
        canvas.Polygon({{0, 0},
                        {static_cast<float>(w), 0},
                        {static_cast<float>(w), static_cast<float>(h)},
                        {0, static_cast<float>(h)}},
                       c, alpha);
        if (glowLine) {
            canvas.Ray(static_cast<float>(w) / 2, 0, static_cast<float>(w) / 2, static_cast<float>(h),
                       static_cast<float>(w) / 2, white, 0.8f);
        }
        canvas.Save(folder / (name + ".png"), true);
    };
    strip("Note_Hold_Body", 64, 256, cyan, 0.35f, true);
    strip("Note_Hold_End", 256, 32, cyan, 0.8f, false);
    strip("Note_Hold_Applique", 64, 256, white, 0.15f, false);
    strip("Note_DFlickLine", 256, 8, magenta, 0.7f, false);
    strip("Track_Bottom", 256, 32, white, 0.7f, false);
    strip("Track_Body", 64, 512, white, 0.08f, false);
    strip("Track_Line", 8, 512, white, 0.7f, true);
    strip("Track_Applique", 64, 512, cyan, 0.12f, true);
    strip("Track_Light_P", 256, 128, cyan, 0.0f, true);
    strip("Track_Light_G", 256, 128, Hex(0x6FA8FF), 0.0f, true);
    for (int type = 0; type < 2; ++type) {
        Canvas bg(1920, 1080);
        Scene(bg, 9000u + static_cast<unsigned>(type), Hex(0x0B0E17), type == 0 ? Hex(0x121826) : Hex(0x1A2234),
              type == 0 ? cyan : magenta, 3);
        bg.Save(folder / ("BG_" + std::to_string(type) + ".png"), false);
    }
    Canvas applique(512, 512);
    for (int k = 0; k < 6; ++k) {
        applique.Ray(0, static_cast<float>(k) * 96, 512, static_cast<float>(k) * 96 + 200, 20, white, 0.25f);
    }
    applique.Save(folder / "BG_Applique.png", true);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: orvane_artgen CONTENT_DIR\n");
        return 2;
    }
    const fs::path content = argv[1];
    if (TTF_Init() != 0) {
        std::fprintf(stderr, "orvane_artgen: %s\n", TTF_GetError());
        return 1;
    }
    int status = 0;
    try {
        Fonts fonts(FontFile());
        std::vector<LevelPlan> levels = ORVANE::Tools::PackLevels();
        levels.push_back(ORVANE::Tools::TutorialLevel());
        for (const LevelPlan& plan : levels) {
            Illustration(fonts, plan, content / "Levels" / plan.folder / plan.identifier);
        }

        Canvas placeholder(1920, 1080);
        Scene(placeholder, 77u, Hex(0x0B0E17), Hex(0x121826), Hex(0x9FB0CC), 3);
        placeholder.Text(fonts.Get(128), "监修中", 960, 500, Hex(0xEAF2FF), Hex(0x4FE3FF));
        placeholder.Save(content / "监修中.png", false);

        Canvas chapter(1920, 1080);
        Scene(chapter, 1000u, Hex(0x0B0E17), Hex(0x1A2234), Hex(0x4FE3FF), 8);
        chapter.Text(fonts.Get(110), "Prism Lights", 960, 470, Hex(0xEAF2FF), Hex(0x8C7BFF));
        chapter.Text(fonts.Get(44), "棱镜之光", 960, 590, Hex(0x9FB0CC), Hex(0x8C7BFF));
        chapter.Save(content / "Levels" / "[ INFO ]" / "Illustrations" / "Chapter1.png", false);

        Character(fonts, content / "Characters" / "lumen", 61u, Hex(0x4FE3FF), "Lumen");
        Character(fonts, content / "Characters" / "prisma", 62u, Hex(0xFF4FD8), "Prisma");
        Skin(content / "Skins" / "Default");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "orvane_artgen: %s\n", e.what());
        status = 1;
    }
    TTF_Quit();
    return status;
}
