// orvane_artgen: draws the pictures of the first content pack into a content folder, in the look of the game:
// gradients of the field colours, translucent geometric prisms with luminous edges, light rays, and titles set in
// Noto Sans CJK Bold (found through fontconfig, drawn with SDL2_ttf). Each picture has its own seed, so the pack can
// be drawn again exactly.
//
//     orvane_artgen CONTENT_DIR
//
// Level illustrations and loading pictures are 1920x1080 and the illustrations' small forms 512x288; avatars and
// character switches 256x256.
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

#include "tools/content/ArtCanvas.h"
#include "tools/content/PackPlan.h"
#include "tools/content/UiPlan.h"

namespace {

namespace fs = std::filesystem;
using namespace ORVANE::Tools;

// The background of the pack's pictures: field gradient, light rays from a corner and translucent prisms.
void Scene(Canvas& canvas, unsigned seed, Colour deep, Colour raised, Colour accent, int prisms) {
    // One stream feeds the whole scene, so adding, removing or moving a draw changes everything
    // drawn from it afterwards.
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    const float w = static_cast<float>(canvas.w), h = static_cast<float>(canvas.h);
    // Pixel widths are written for a picture 1920 wide and scaled by this: at 512 wide it is
    // 0.267, so a 2.5 pixel outline becomes 0.67.
    const float s = w / 1920.0f;
    // Has to come first, since Gradient replaces every pixel. The angle lies between 0.6 and 1.4
    // radians.
    canvas.Gradient(deep, raised, 0.6f + unit(rng) * 0.8f);
    // The rays start above the picture, at y = -108 for a height of 1080, between 15% and 85% of
    // the width. The glow below is moved back down to the top edge.
    const float sx = w * (0.15f + 0.7f * unit(rng)), sy = -h * 0.1f;
    canvas.Glow(sx, sy + h * 0.1f, h * 0.9f, accent, 0.18f);
    for (int i = 0; i < 9; ++i) {
        // From 0.35 to 2.8 radians; y grows downwards, so these angles all point down into the
        // picture.
        const float angle = 0.35f + unit(rng) * 2.45f;
        const float len = h * (0.9f + unit(rng) * 0.6f);
        canvas.Ray(sx, sy, sx + std::cos(angle) * len, sy + std::sin(angle) * len, (6 + unit(rng) * 26) * s,
                   Lerp(accent, Spectrum(unit(rng)), 0.4f), 0.16f + unit(rng) * 0.12f);
    }
    for (int i = 0; i < prisms; ++i) {
        // Positions and radii are fractions of the canvas, so one seed gives the same layout at
        // any size of the same proportions.
        const float cx = w * (0.08f + 0.84f * unit(rng)), cy = h * (0.15f + 0.75f * unit(rng));
        const float r = h * (0.06f + 0.22f * unit(rng));
        const float turn = unit(rng) * 6.2832f;
        const int sides = 3 + static_cast<int>(unit(rng) * 2.0f); // triangles and diamonds
        std::vector<std::array<float, 2>> points;
        for (int k = 0; k < sides; ++k) {
            // Spreads the corners evenly over a full circle (6.2832 radians) starting at `turn`;
            // the factor 1.15 below stretches the shape upright.
            const float a = turn + 6.2832f * static_cast<float>(k) / static_cast<float>(sides);
            points.push_back({cx + std::cos(a) * r, cy + std::sin(a) * r * 1.15f});
        }
        const Colour tint = Lerp(accent, Spectrum(unit(rng)), 0.5f);
        // The fill goes down before the outline, which adds its light on top of it.
        canvas.Polygon(points, Lerp(raised, tint, 0.35f), 0.28f + 0.2f * unit(rng));
        canvas.Outline(points, 2.5f * s, Lerp(Hex(0xEAF2FF), tint, 0.5f), 0.55f);
        // The light a prism splits: a short fan of spectral rays from its lowest corner.
        const auto low =
            *std::max_element(points.begin(), points.end(), [](const auto& a, const auto& b) { return a[1] < b[1]; });
        // The fan spans 1.2 to 1.68 radians, around straight down at 1.57. Steps of a fifth land
        // on the first five stops of Spectrum and leave out the last, which repeats the first.
        for (int k = 0; k < 5; ++k) {
            const float a = 1.2f + 0.12f * static_cast<float>(k);
            canvas.Ray(low[0], low[1], low[0] + std::cos(a) * r * 1.6f, low[1] + std::sin(a) * r * 1.6f, 3.0f * s,
                       Spectrum(static_cast<float>(k) / 5.0f), 0.35f);
        }
    }
}

// Both sizes use the plan's seed and 16:9 proportions, so the small form has the same composition
// as the large one without its last two prisms.
void Illustration(Fonts& fonts, const LevelPlan& plan, const fs::path& folder) {
    const Colour deep = Hex(plan.colours[0]), raised = Hex(plan.colours[1]), accent = Hex(plan.colours[2]);
    for (const bool mini : {false, true}) {
        Canvas canvas(mini ? 512 : 1920, mini ? 288 : 1080);
        const float s = static_cast<float>(canvas.w) / 1920.0f;
        Scene(canvas, plan.seed, deep, raised, accent, mini ? 4 : 6);
        // The small form gets a title larger for its width: 200 * 0.267 gives size 53 on 512
        // pixels, where plain scaling of 128 would give 34.
        canvas.Text(fonts.Get(static_cast<int>((mini ? 200.0f : 128.0f) * s)), plan.title, canvas.w * 0.5f,
                    canvas.h * 0.46f, Hex(0xEAF2FF), accent);
        // The subtitle is left to the large form; scaled down to 512 pixels, size 44 would be
        // about 11.
        if (!mini) {
            canvas.Text(fonts.Get(44), plan.subtitle, canvas.w * 0.5f, canvas.h * 0.46f + 120, Hex(0x9FB0CC), accent);
        }
        canvas.Save(folder / (mini ? "Illustration_Mini.png" : "Illustration.png"), false);
    }
}

// A standing figure of stacked prisms: head, shoulders and a long coat of facets.
void Figure(Canvas& canvas, unsigned seed, Colour accent, float scale, float cx, float top) {
    // Each facet takes one draw for its hue, so the seed together with the order of the facets
    // fixes the figure's colours.
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    // Points are given in figure units, x from the middle and y down from the top, and are taken
    // by value because they are moved in place. `mix` is the share of the random spectral hue in
    // the accent.
    auto facet = [&](std::vector<std::array<float, 2>> points, float mix) {
        for (auto& p : points) {
            p[0] = cx + p[0] * scale;
            p[1] = top + p[1] * scale;
        }
        const Colour tint = Lerp(accent, Spectrum(unit(rng)), mix);
        canvas.Polygon(points, Lerp(Hex(0x1A2234), tint, 0.55f), 0.82f);
        canvas.Outline(points, 2.0f * scale, Lerp(Hex(0xEAF2FF), tint, 0.4f), 0.6f);
    };
    // The figure is 1500 units tall from here to the feet, so scale 1.25 makes it 1875 pixels.
    // Later facets paint over earlier ones where they overlap.
    facet({{-60, 0}, {60, 0}, {75, 130}, {0, 175}, {-75, 130}}, 0.2f);          // head
    facet({{-190, 230}, {190, 230}, {120, 330}, {-120, 330}}, 0.3f);            // shoulders
    facet({{-120, 330}, {120, 330}, {170, 900}, {0, 960}, {-170, 900}}, 0.25f); // coat
    facet({{-190, 230}, {-120, 330}, {-240, 700}, {-290, 640}}, 0.5f);          // arms
    facet({{190, 230}, {120, 330}, {240, 700}, {290, 640}}, 0.5f);
    facet({{-150, 960}, {-20, 960}, {-40, 1500}, {-130, 1500}}, 0.35f); // legs
    facet({{20, 960}, {150, 960}, {130, 1500}, {40, 1500}}, 0.35f);
    // Centred on the head, which spans 0 to 175 units, and added after the facets so that it
    // lights them.
    canvas.Glow(cx, top + 90 * scale, 140 * scale, accent, 0.25f);
    // The angles run from -0.9 to 0.9 and are measured from straight down, hence sine for x and
    // cosine for y; k = 3 points straight down. The rays start 480 units below the top, inside the
    // coat.
    for (int k = 0; k < 7; ++k) {
        const float a = -0.9f + 0.3f * static_cast<float>(k);
        canvas.Ray(cx, top + 480 * scale, cx + std::sin(a) * 900 * scale, top + (480 + std::cos(a) * 900) * scale,
                   3.0f * scale, Spectrum(static_cast<float>(k) / 7.0f), 0.22f);
    }
}

// Figure gets the same seed in each picture, so the character's facets keep their hues from one to
// the next; only the accent changes, in the off switch.
void Character(Fonts& fonts, const fs::path& folder, unsigned seed, Colour accent, const std::string& name) {
    {
        Canvas main(1024, 2048); // transparent, only the figure
        Figure(main, seed, accent, 1.25f, 512, 80);
        main.Save(folder / "Main.png", true);
    }
    {
        Canvas pause(1024, 1024);
        // At 0.62 the figure is 930 pixels tall and, starting at 40, ends at 970 of the 1024.
        Figure(pause, seed, accent, 0.62f, 512, 40);
        pause.Save(folder / "Pause.png", true);
    }
    {
        Canvas square(512, 512);
        // The backdrop takes seed + 1, so its random stream is not the one that colours the
        // figure. It covers the whole square, which is why the picture is saved opaque.
        Scene(square, seed + 1, Hex(0x0B0E17), Hex(0x1A2234), accent, 2);
        // At 0.55 the figure would be 825 pixels tall, so the 512 pixel square cuts it off within
        // the coat. The name is set afterwards, over it.
        Figure(square, seed, accent, 0.55f, 256, 40);
        square.Text(fonts.Get(44), name, 256, 460, Hex(0xEAF2FF), accent);
        square.Save(folder / "DescriptionSquare.png", false);
    }
    // The two states differ in field, accent and border strength. The grey accent dims the off
    // state, though the facets still mix in some of their spectral hue.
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
    // Draws one note on a transparent 256x64 tile. The body is mixed 35% towards white, and a
    // highlight both strengthens the outline and adds a frame.
    auto bar = [&](const std::string& name, Colour c, bool highlight, bool chevron, bool lozenge) {
        Canvas note(256, 64);
        // Both shapes are centred on (128, 32): the bar is 236x28, the lozenge 128x48.
        std::vector<std::array<float, 2>> shape =
            lozenge ? std::vector<std::array<float, 2>>{{64, 32}, {128, 8}, {192, 32}, {128, 56}}
                    : std::vector<std::array<float, 2>>{{10, 18}, {246, 18}, {246, 46}, {10, 46}};
        note.Polygon(shape, Lerp(c, white, 0.35f), 0.92f);
        note.Outline(shape, 2.0f, white, highlight ? 1.0f : 0.5f);
        if (chevron) {
            note.Outline({{104, 44}, {128, 22}, {152, 44}}, 3.0f, white, 0.9f);
        }
        if (highlight) {
            // The frame's glow reaches 3 pixels each way, so it covers 0 to 256 across and 8 to 56
            // down and just fits the tile.
            note.Outline({{3, 11}, {253, 11}, {253, 53}, {3, 53}}, 3.0f, white, 0.9f);
        }
        note.Save(folder / (name + ".png"), true);
    };
    // Makes a plain and a highlighted file for each note. Names that share a colour and flags,
    // such as Click and Hold, get the same picture under separate files.
    for (const bool hl : {false, true}) {
        const std::string suffix = hl ? "_HL" : "";
        bar("Note_Click" + suffix, cyan, hl, false, false);
        bar("Note_Drag" + suffix, amber, hl, false, true);
        bar("Note_Flick" + suffix, magenta, hl, true, false);
        bar("Note_DFlick" + suffix, magenta, hl, true, false);
        bar("Note_Hold" + suffix, cyan, hl, false, false);
    }
    // Fills the tile edge to edge at the given alpha, so the strip is as translucent as that
    // number.
    auto strip = [&](const std::string& name, int w, int h, Colour c, float alpha, bool glowLine) {
        Canvas canvas(w, h);
        canvas.Polygon({{0, 0},
                        {static_cast<float>(w), 0},
                        {static_cast<float>(w), static_cast<float>(h)},
                        {0, static_cast<float>(h)}},
                       c, alpha);
        if (glowLine) {
            // A half width of w / 2 makes the light fade to nothing just at the sides. It runs
            // from the top, so it also weakens downwards.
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
        // Each background has a seed of its own, 9000 or 9001, and therefore a layout of its own.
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

// A loading picture: the pack's field with prisms and light, darkened towards the bottom where the tips are shown.
void LoadingPicture(const ORVANE::Tools::LoadingPicturePlan& plan, const fs::path& file) {
    Canvas canvas(1920, 1080);
    Scene(canvas, plan.seed, Hex(plan.colours[0]), Hex(plan.colours[1]), Hex(plan.colours[2]), plan.prisms);
    const Colour deep = Hex(0x0B0E17);
    // Runs after the scene so that prisms and rays are darkened too. The smoothstep starts at
    // nothing on row 700, reaches 0.375 at row 890 and ends close to 0.75 on the last row.
    for (int y = 700; y < canvas.h; ++y) {
        const float t = static_cast<float>(y - 700) / static_cast<float>(canvas.h - 700);
        for (int x = 0; x < canvas.w; ++x) {
            canvas.Blend(x, y, deep, 0.75f * t * t * (3 - 2 * t));
        }
    }
    canvas.Save(file, false);
}

// An avatar: one luminous prism of the avatar's accent on a glass tile.
void Avatar(const ORVANE::Tools::AvatarPlan& plan, const fs::path& file) {
    Canvas canvas(256, 256);
    const Colour accent = Hex(plan.accent);
    canvas.Gradient(Hex(0x1A2234), Hex(0x0B0E17), 1.1f);
    std::mt19937 rng(plan.seed);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    canvas.Glow(128, 120, 150, accent, 0.22f);
    // -1.5708 is a quarter turn upwards, so the first corner points up, tilted by at most 0.2
    // radians either way.
    const float turn = -1.5708f + (unit(rng) - 0.5f) * 0.4f;
    std::vector<std::array<float, 2>> points;
    // `sides` must be at least 1, because the lowest corner is read from these points below, and
    // at least 3 for the fill to have an area.
    for (int k = 0; k < plan.sides; ++k) {
        const float a = turn + 6.2832f * static_cast<float>(k) / static_cast<float>(plan.sides);
        points.push_back({128 + std::cos(a) * 78, 132 + std::sin(a) * 78});
    }
    canvas.Polygon(points, Lerp(Hex(0x1A2234), accent, 0.55f), 0.85f);
    canvas.Outline(points, 3.0f, Lerp(Hex(0xEAF2FF), accent, 0.35f), 0.8f);
    // The light the prism splits: a fan of spectral rays from its lowest corner.
    const auto low =
        *std::max_element(points.begin(), points.end(), [](const auto& a, const auto& b) { return a[1] < b[1]; });
    // The fan spans about 0.9 to 1.7 radians, and each ray is shifted by at most 0.025. Parts that
    // run past the tile are clipped.
    for (int k = 0; k < 6; ++k) {
        const float a = 0.9f + 0.16f * static_cast<float>(k) + (unit(rng) - 0.5f) * 0.05f;
        canvas.Ray(low[0], low[1], low[0] + std::cos(a) * 90, low[1] + std::sin(a) * 90, 3.0f,
                   Spectrum(static_cast<float>(k) / 6.0f), 0.4f);
    }
    // The border of the glass tile comes last, so its light lies over the prism and the fan.
    canvas.Outline({{3, 3}, {253, 3}, {253, 253}, {3, 253}}, 2.0f, Hex(0xEAF2FF), 0.25f);
    canvas.Save(file, false);
}

} // namespace

// Returns 2 for wrong usage, 1 when something fails and 0 when the whole pack has been drawn.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: orvane_artgen CONTENT_DIR\n");
        return 2;
    }
    const fs::path content = argv[1];
    // Has to succeed before any font is opened.
    if (TTF_Init() != 0) {
        std::fprintf(stderr, "orvane_artgen: %s\n", TTF_GetError());
        return 1;
    }
    int status = 0;
    try {
        // Lives inside the try block so that its fonts are closed, on success or on an exception,
        // before TTF_Quit below.
        Fonts fonts(FontFile());
        std::vector<LevelPlan> levels = ORVANE::Tools::PackLevels();
        // The tutorial joins the list so that it gets its illustrations by the same route as the
        // pack's levels.
        levels.push_back(ORVANE::Tools::TutorialLevel());
        for (const LevelPlan& plan : levels) {
            Illustration(fonts, plan, content / "Levels" / plan.folder / plan.identifier);
        }

        Canvas placeholder(1920, 1080);
        Scene(placeholder, 77u, Hex(0x0B0E17), Hex(0x121826), Hex(0x9FB0CC), 3);
        // The string goes to a UTF-8 call, so this source has to be stored and compiled as UTF-8.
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

        // Files are numbered by position in the plan, from Loading_0.png on, so reordering the
        // plan renames the pictures.
        const auto& pictures = ORVANE::Tools::LoadingPictures();
        for (size_t i = 0; i < pictures.size(); ++i) {
            LoadingPicture(pictures[i], content / "UI" / "Loading" / ("Loading_" + std::to_string(i) + ".png"));
        }
        // The key becomes the file name, so two avatars with one key would overwrite each other.
        for (const auto& avatar : ORVANE::Tools::PackAvatars()) {
            Avatar(avatar, content / "User" / "Avatars" / (std::string(avatar.key) + ".png"));
        }
    } catch (const std::exception& e) {
        // The first failure ends the drawing. Pictures written before it stay on disk, and the
        // fonts are already closed here.
        std::fprintf(stderr, "orvane_artgen: %s\n", e.what());
        status = 1;
    }
    TTF_Quit();
    return status;
}
