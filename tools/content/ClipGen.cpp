// orvane_clipgen: makes the video clips of the content pack, drawn in the look of the game with the content tools'
// canvas and encoded with the engine's clip writer (VP8 pictures, a synthesised Vorbis sound, bit-exact), so a run
// remakes the same bytes.
//
//     orvane_clipgen CONTENT_DIR
//
// Splash clips (1280x720, 30 fps): "Videos/Splash/Platform", the studio mark (a prism that splits a ray of light
// into the accent spectrum above the name), and "Videos/Splash/Title", the game's title rising out of drifting
// prisms.
//
// Gameplay clips (1280x720, 30 fps), shown over the play field: "Videos/Gameplay/Ready", the 3 s lead-in ("READY"
// while a spectral line fills, then "GO"), and the completion banners "Videos/Gameplay/AllPrecise", "FullCombo" and
// "AllClear" (2 s: the title sweeps in over a band of light in its accent and settles).
#include <SDL.h>
#include <SDL_ttf.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/video/VideoClipWriter.h"
#include "tools/content/ArtCanvas.h"

namespace {

namespace fs = std::filesystem;
using namespace ORVANE::Tools;

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr int kFrameRate = 30;
constexpr int kSampleRate = 48000;
constexpr float kPi = 3.14159265f;

float Smooth(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

// How far into [from, to] the time is, eased.
float Phase(float t, float from, float to) {
    return Smooth((t - from) / (to - from));
}

// A bell-like tone: a few partials, each decaying on its own, with a soft attack.
void Chime(std::vector<float>& out, double at, double hz, float level, double decay) {
    const double partials[][2] = {{1.0, 1.0}, {2.0, 0.35}, {3.01, 0.18}, {4.2, 0.08}};
    const auto first = static_cast<std::size_t>(at * kSampleRate);
    for (std::size_t i = first; i < out.size(); ++i) {
        const double t = static_cast<double>(i - first) / kSampleRate;
        const double attack = std::min(1.0, t / 0.004);
        double v = 0;
        for (const auto& p : partials) {
            v += p[1] * std::sin(2.0 * 3.14159265358979 * hz * p[0] * t) * std::exp(-t * decay * p[0]);
        }
        out[i] += static_cast<float>(level * attack * v);
    }
}

// A quiet swell of two detuned tones under the chimes.
void Pad(std::vector<float>& out, double from, double to, double hz, float level) {
    for (std::size_t i = static_cast<std::size_t>(from * kSampleRate); i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        if (t >= to) {
            break;
        }
        const double x = (t - from) / (to - from);
        const double envelope = std::sin(3.14159265358979 * x) * std::sin(3.14159265358979 * x);
        const double v =
            std::sin(2 * 3.14159265358979 * hz * t) + 0.6 * std::sin(2 * 3.14159265358979 * hz * 1.003 * t);
        out[i] += static_cast<float>(level * envelope * v);
    }
}

// Keeps the mix under full scale with a short fade at both ends.
void Finish(std::vector<float>& out) {
    float peak = 0;
    for (float v : out) {
        peak = std::max(peak, std::fabs(v));
    }
    const float gain = peak > 0.8f ? 0.8f / peak : 1.0f;
    const std::size_t fade = kSampleRate / 100;
    for (std::size_t i = 0; i < out.size(); ++i) {
        float edge = 1.0f;
        if (i < fade) {
            edge = static_cast<float>(i) / fade;
        }
        if (out.size() - i < fade) {
            edge = static_cast<float>(out.size() - i) / fade;
        }
        out[i] *= gain * edge;
    }
}

void WriteClip(const fs::path& file, int frames, std::vector<float> sound, int bitRate,
               const std::function<void(Canvas&, int)>& draw) {
    fs::create_directories(file.parent_path());
    Engine::VideoClipWriter::Settings settings;
    settings.width = kWidth;
    settings.height = kHeight;
    settings.frameRate = kFrameRate;
    settings.bitRate = bitRate;
    settings.keyFrameInterval = kFrameRate;
    settings.audioChannels = 1;
    settings.audioSampleRate = kSampleRate;
    settings.audioQuality = 2.0f;
    Engine::VideoClipWriter writer(file, settings);
    Finish(sound);
    writer.SetAudio(std::move(sound));
    Canvas canvas(kWidth, kHeight);
    for (int n = 0; n < frames; ++n) {
        draw(canvas, n);
        writer.WriteFrame(canvas.Rgba8());
    }
    writer.Finish();
    std::printf("%s: %dx%d, %d frames, %ju bytes\n", file.string().c_str(), kWidth, kHeight, frames,
                static_cast<std::uintmax_t>(fs::file_size(file)));
}

std::vector<std::array<float, 2>> Triangle(float cx, float cy, float r, float turn) {
    std::vector<std::array<float, 2>> points;
    for (int k = 0; k < 3; ++k) {
        const float a = turn + 2 * kPi * static_cast<float>(k) / 3.0f;
        points.push_back({cx + std::cos(a) * r, cy + std::sin(a) * r});
    }
    return points;
}

// The studio mark: a white ray enters a glass prism from the left and leaves it split into the accent spectrum;
// the name settles below. 3 s.
void Platform(Fonts& fonts, const fs::path& file) {
    const int frames = 3 * kFrameRate;
    const Colour field = Hex(0x0B0E17), raised = Hex(0x121826), ink = Hex(0xEAF2FF);
    Canvas background(kWidth, kHeight);
    background.Gradient(field, raised, 1.2f);
    background.Glow(kWidth * 0.5f, kHeight * 0.42f, kHeight * 0.7f, Hex(0x8C7BFF), 0.08f);
    Canvas name(kWidth, kHeight);
    name.Text(fonts.Get(72), "TOLVEX", kWidth * 0.5f, kHeight * 0.74f, ink, Hex(0x4FE3FF), 0);
    Canvas caption(kWidth, kHeight);
    caption.Text(fonts.Get(26), "S T U D I O", kWidth * 0.5f, kHeight * 0.83f, Hex(0x9FB0CC), Hex(0x8C7BFF), 0);

    std::vector<float> sound(static_cast<std::size_t>(kSampleRate * frames / kFrameRate), 0.0f);
    Pad(sound, 0.0, 2.9, 110.0, 0.05f);
    Chime(sound, 0.55, 659.25, 0.16f, 2.2);
    Chime(sound, 0.85, 987.77, 0.12f, 2.6);
    Chime(sound, 1.15, 1318.5, 0.09f, 3.0);

    WriteClip(file, frames, std::move(sound), 700'000, [&](Canvas& canvas, int n) {
        const float t = static_cast<float>(n) / kFrameRate;
        canvas.rgba = background.rgba;
        const float cx = kWidth * 0.5f, cy = kHeight * 0.42f;
        const float grow = Phase(t, 0.0f, 0.6f);
        const float r = 118.0f * (0.85f + 0.15f * grow);
        const auto prism = Triangle(cx, cy, r, -kPi / 2 + (1 - grow) * 0.5f);
        canvas.Polygon(prism, Hex(0x1A2234), 0.6f * grow);
        canvas.Outline(prism, 2.5f, ink, 0.7f * grow);
        // The white ray enters from the left edge, reaching the prism at 0.55 s.
        const float enter = Phase(t, 0.2f, 0.55f);
        const float hitX = cx - r * 0.45f, hitY = cy + 8;
        if (enter > 0) {
            canvas.Ray(0, cy + 60, 0 + (hitX - 0) * enter, cy + 60 + (hitY - cy - 60) * enter, 5.0f, ink, 0.6f);
        }
        // The spectrum fans out to the right once the light is through.
        const float split = Phase(t, 0.55f, 1.1f);
        if (split > 0) {
            for (int k = 0; k < 6; ++k) {
                const float a = -0.16f + 0.07f * static_cast<float>(k);
                const float len = (kWidth * 0.5f) * split;
                const float x0 = cx + r * 0.4f, y0 = cy + 6;
                canvas.Ray(x0, y0, x0 + std::cos(a) * len, y0 + std::sin(a) * len, 7.0f,
                           Spectrum(static_cast<float>(k) / 6.0f), 0.45f);
            }
            canvas.Glow(cx, cy, r * 1.6f, Hex(0x4FE3FF), 0.12f * split);
        }
        const float named = Phase(t, 1.0f, 1.6f);
        canvas.Glow(kWidth * 0.5f, kHeight * 0.74f, 220, Hex(0x4FE3FF), 0.07f * named);
        canvas.Over(name, named);
        canvas.Over(caption, Phase(t, 1.3f, 1.9f));
        canvas.FadeTo(field, std::max(1 - Phase(t, 0.0f, 0.25f), Phase(t, 2.55f, 2.97f)));
    });
}

// The title: prisms drift over the field while "ORVANE" rises into place with a spectral line under it. 4 s.
void Title(Fonts& fonts, const fs::path& file) {
    const int frames = 4 * kFrameRate;
    const Colour field = Hex(0x0B0E17), panel = Hex(0x1A2234), ink = Hex(0xEAF2FF);
    Canvas background(kWidth, kHeight);
    background.Gradient(field, Hex(0x121826), 0.9f);
    std::mt19937 rng(20);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    for (int i = 0; i < 7; ++i) {
        const float angle = 0.5f + unit(rng) * 2.1f;
        const float sx = kWidth * 0.7f, sy = -kHeight * 0.1f;
        background.Ray(sx, sy, sx + std::cos(angle) * kHeight * 1.3f, sy + std::sin(angle) * kHeight * 1.3f,
                       10 + unit(rng) * 18, Lerp(Hex(0x8C7BFF), Spectrum(unit(rng)), 0.4f), 0.1f);
    }
    struct Drift {
        float x, y, r, turn, speed;
        Colour tint;
    };
    std::vector<Drift> prisms;
    for (int i = 0; i < 6; ++i) {
        prisms.push_back({kWidth * (0.08f + 0.84f * unit(rng)), kHeight * (0.12f + 0.76f * unit(rng)),
                          40 + 70 * unit(rng), unit(rng) * 6.28f, (unit(rng) - 0.5f) * 0.5f, Spectrum(unit(rng))});
    }
    Canvas title(kWidth, kHeight);
    title.Text(fonts.Get(150), "ORVANE", kWidth * 0.5f, kHeight * 0.46f, ink, Hex(0x4FE3FF), 0);

    std::vector<float> sound(static_cast<std::size_t>(kSampleRate * frames / kFrameRate), 0.0f);
    Pad(sound, 0.0, 3.9, 146.83, 0.05f);
    const double notes[] = {440.0, 554.37, 659.25, 880.0};
    for (int i = 0; i < 4; ++i) {
        Chime(sound, 0.4 + 0.22 * i, notes[i], 0.12f, 2.0);
    }
    Chime(sound, 1.45, 1108.73, 0.1f, 1.4);

    WriteClip(file, frames, std::move(sound), 620'000, [&](Canvas& canvas, int n) {
        const float t = static_cast<float>(n) / kFrameRate;
        canvas.rgba = background.rgba;
        for (const Drift& d : prisms) {
            const auto shape = Triangle(d.x + t * d.speed * 40, d.y - t * 12, d.r, d.turn + t * d.speed);
            canvas.Polygon(shape, Lerp(panel, d.tint, 0.3f), 0.3f);
            canvas.Outline(shape, 2.0f, Lerp(ink, d.tint, 0.5f), 0.45f);
        }
        const float rise = Phase(t, 0.35f, 1.25f);
        Canvas moved(kWidth, kHeight);
        // The title rises 40 px into place as it fades in.
        const int shift = static_cast<int>(std::lround((1 - rise) * 40));
        for (int y = 0; y < kHeight; ++y) {
            const int from = y + shift;
            if (from >= 0 && from < kHeight) {
                std::copy_n(&title.rgba[static_cast<std::size_t>(from) * kWidth * 4], kWidth * 4,
                            &moved.rgba[static_cast<std::size_t>(y) * kWidth * 4]);
            }
        }
        canvas.Glow(kWidth * 0.5f, kHeight * 0.46f - (1 - rise) * 40, 420, Hex(0x4FE3FF), 0.08f * rise);
        canvas.Over(moved, rise);
        // The spectral line sweeps out from the centre under the title: a soft band, its hue running along it.
        const float sweep = Phase(t, 1.1f, 1.8f);
        if (sweep > 0) {
            const float half = 330 * sweep, y = kHeight * 0.62f;
            for (int x = static_cast<int>(kWidth * 0.5f - half); x < static_cast<int>(kWidth * 0.5f + half); ++x) {
                const float along = (static_cast<float>(x) - (kWidth * 0.5f - 330)) / 660.0f;
                const float edge = 1 - std::pow(std::fabs(static_cast<float>(x) - kWidth * 0.5f) / 330.0f, 3.0f);
                for (int dy = -4; dy <= 4; ++dy) {
                    const float fall = 1 - std::fabs(static_cast<float>(dy)) / 5.0f;
                    canvas.Add(x, static_cast<int>(y) + dy, Spectrum(along), 0.8f * edge * fall * fall);
                }
            }
        }
        canvas.FadeTo(field, std::max(1 - Phase(t, 0.0f, 0.3f), Phase(t, 3.5f, 3.97f)));
    });
}

// The field behind the gameplay clips: dark, with the band the titles sit on.
Canvas GameplayField(Colour accent) {
    Canvas background(kWidth, kHeight);
    background.Gradient(Hex(0x0B0E17), Hex(0x121826), 1.4f);
    background.Glow(kWidth * 0.5f, kHeight * 0.5f, kHeight * 0.55f, accent, 0.07f);
    return background;
}

// A soft horizontal band of light across the middle, its hue running along it (or one accent).
void Band(Canvas& canvas, float y, float half, float fill, const Colour* accent, float strength) {
    for (int x = static_cast<int>(kWidth * 0.5f - half); x < static_cast<int>(kWidth * 0.5f + half); ++x) {
        const float along = (static_cast<float>(x) - (kWidth * 0.5f - half)) / (2 * half);
        if (along > fill) {
            break;
        }
        const float edge = 1 - std::pow(std::fabs(static_cast<float>(x) - kWidth * 0.5f) / half, 4.0f);
        const Colour c = accent != nullptr ? *accent : Spectrum(along);
        for (int dy = -3; dy <= 3; ++dy) {
            const float fall = 1 - std::fabs(static_cast<float>(dy)) / 4.0f;
            canvas.Add(x, static_cast<int>(y) + dy, c, strength * edge * fall * fall);
        }
    }
}

// The lead-in: "READY" fades in while the spectral line fills over 2.4 s, three soft ticks one second apart, then
// "GO" flashes as the song is about to start. 3 s.
void Ready(Fonts& fonts, const fs::path& file) {
    const int frames = 3 * kFrameRate;
    const Colour ink = Hex(0xEAF2FF), cyan = Hex(0x4FE3FF);
    const Canvas background = GameplayField(cyan);
    Canvas ready(kWidth, kHeight);
    ready.Text(fonts.Get(120), "READY", kWidth * 0.5f, kHeight * 0.44f, ink, cyan, 0);
    Canvas go(kWidth, kHeight);
    go.Text(fonts.Get(150), "GO", kWidth * 0.5f, kHeight * 0.44f, ink, Hex(0xFF4FD8), 0);

    std::vector<float> sound(static_cast<std::size_t>(kSampleRate * frames / kFrameRate), 0.0f);
    Pad(sound, 0.0, 2.9, 110.0, 0.04f);
    for (int i = 0; i < 3; ++i) {
        Chime(sound, 0.1 + i, 659.25, 0.1f, 6.0);
    }
    Chime(sound, 2.55, 1318.5, 0.14f, 3.0);

    WriteClip(file, frames, std::move(sound), 520'000, [&](Canvas& canvas, int n) {
        const float t = static_cast<float>(n) / kFrameRate;
        canvas.rgba = background.rgba;
        const float shown = Phase(t, 0.0f, 0.4f) * (1 - Phase(t, 2.3f, 2.5f));
        canvas.Over(ready, shown);
        Band(canvas, kHeight * 0.6f, 360, Phase(t, 0.1f, 2.4f), nullptr, 0.8f * (1 - Phase(t, 2.4f, 2.6f)));
        const float flash = Phase(t, 2.45f, 2.6f) * (1 - Phase(t, 2.8f, 3.0f));
        if (flash > 0) {
            canvas.Glow(kWidth * 0.5f, kHeight * 0.44f, 380, Hex(0xFF4FD8), 0.12f * flash);
            canvas.Over(go, flash);
        }
        canvas.FadeTo(Hex(0x0B0E17), 1 - Phase(t, 0.0f, 0.2f));
    });
}

// A completion banner: the title sweeps in from the left over a band in its accent, prisms glint at both ends. 2 s.
void Completion(Fonts& fonts, const fs::path& file, const std::string& title, Colour accent, bool spectral,
                const std::vector<double>& notes) {
    const int frames = 2 * kFrameRate;
    const Colour ink = Hex(0xEAF2FF);
    const Canvas background = GameplayField(accent);
    Canvas text(kWidth, kHeight);
    text.Text(fonts.Get(110), title, kWidth * 0.5f, kHeight * 0.46f, ink, accent, 0);

    std::vector<float> sound(static_cast<std::size_t>(kSampleRate * frames / kFrameRate), 0.0f);
    Pad(sound, 0.0, 1.95, notes.front() / 4, 0.04f);
    for (std::size_t i = 0; i < notes.size(); ++i) {
        Chime(sound, 0.08 + 0.12 * static_cast<double>(i), notes[i], 0.11f, 2.4);
    }

    WriteClip(file, frames, std::move(sound), 560'000, [&](Canvas& canvas, int n) {
        const float t = static_cast<float>(n) / kFrameRate;
        canvas.rgba = background.rgba;
        const float sweep = Phase(t, 0.0f, 0.45f);
        Band(canvas, kHeight * 0.6f, 420, sweep, spectral ? nullptr : &accent, 0.85f);
        Canvas moved(kWidth, kHeight);
        // The title slides 80 px into place as it fades in.
        const int shift = static_cast<int>(std::lround((1 - Phase(t, 0.1f, 0.6f)) * 80));
        for (int y = 0; y < kHeight; ++y) {
            std::copy_n(&text.rgba[static_cast<std::size_t>(y) * kWidth * 4], (kWidth - shift) * 4,
                        &moved.rgba[(static_cast<std::size_t>(y) * kWidth + shift) * 4]);
        }
        canvas.Over(moved, Phase(t, 0.1f, 0.5f));
        const float glint = Phase(t, 0.5f, 0.8f) * (1 - Phase(t, 1.2f, 1.6f));
        for (int side = -1; side <= 1; side += 2) {
            const auto shape = Triangle(kWidth * 0.5f + side * 470.0f, kHeight * 0.6f, 26, t * 1.5f * side);
            canvas.Polygon(shape, Lerp(Hex(0x1A2234), accent, 0.5f), 0.6f * glint);
            canvas.Outline(shape, 2.0f, ink, 0.7f * glint);
        }
        canvas.FadeTo(Hex(0x0B0E17), std::max(1 - Phase(t, 0.0f, 0.15f), Phase(t, 1.7f, 1.98f)));
    });
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: orvane_clipgen CONTENT_DIR\n");
        return 2;
    }
    try {
        if (TTF_Init() != 0) {
            throw std::runtime_error(std::string("cannot start SDL2_ttf: ") + TTF_GetError());
        }
        const fs::path content = argv[1];
        {
            Fonts fonts(FontFile());
            Platform(fonts, content / "Videos" / "Splash" / "Platform.webm");
            Title(fonts, content / "Videos" / "Splash" / "Title.webm");
            const fs::path gameplay = content / "Videos" / "Gameplay";
            Ready(fonts, gameplay / "Ready.webm");
            Completion(fonts, gameplay / "AllPrecise.webm", "ALL PRECISE", Hex(0x4FE3FF), true,
                       {880.0, 1108.73, 1318.5, 1760.0});
            Completion(fonts, gameplay / "FullCombo.webm", "FULL COMBO", Hex(0xFFB84F), false,
                       {659.25, 830.61, 987.77, 1318.5});
            Completion(fonts, gameplay / "AllClear.webm", "ALL CLEAR", Hex(0x8C7BFF), false, {523.25, 659.25, 783.99});
        }
        TTF_Quit();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "orvane_clipgen: %s\n", e.what());
        return 1;
    }
    return 0;
}
