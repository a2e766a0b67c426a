// orvane_hitfxgen: writes what answers a hit into a content folder:
// - the hit sounds "Sounds/HitSounds/NoteSFX_<Click|Drag|Flick>_<id>.wav" (short synthesised clicks, ticks and
//   swishes, mono 16-bit 44.1 kHz, each well under 50 KB): "Default" and "Annular" for every type, which are always
//   open, and "Chime", which the unlock rules hold back until it is won;
// - the hit-effect frame sheets "Skins/Default/HitEffects/HitEffect_<accuracy>.png" (an expanding prismatic ring,
//   coloured by judgement, frame 0 at the top left, counting along rows);
// - "DataAssets/HitEffectData.asset", the effects' pool sizes, frame counts, sheet layout and timings;
// - the menus' touch effect "UI/ClickFX/ClickFX.png", the same ring in the primary accent, in 8 frames of 4 x 2.
// Deterministic: a run writes the same bytes every time.
//
//     orvane_hitfxgen CONTENT_DIR
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/content/ArtCanvas.h"
#include "tools/content/ContentFiles.h"

namespace {

namespace fs = std::filesystem;
using namespace ORVANE::Tools;

constexpr int kRate = 44100;
constexpr double kPi = 3.14159265358979323846;

// One hit sound: a tone gliding from toneHz to toneEndHz with a few overtones, and a band of noise whose centre
// glides from noiseHz to noiseEndHz (the swish), both under one fast attack and an exponential decay that reaches
// silence at the end.
struct HitSoundPlan {
    const char* type;
    const char* id;
    float seconds;
    float toneHz, toneEndHz, toneGain;
    float overtone; // weight of the second and third partials
    float noiseHz, noiseEndHz, noiseGain;
    float decay;  // decay rate over the length (higher: shorter)
    float attack; // attack time, s
    std::uint32_t seed;
};

const std::vector<HitSoundPlan>& HitSounds() {
    static const std::vector<HitSoundPlan> plans = {
        // Click: a crisp glassy tap.
        {"Click", "Default", 0.12f, 1760, 1480, 0.55f, 0.30f, 5200, 3200, 0.35f, 7.0f, 0.0008f, 2201u},
        {"Click", "Annular", 0.22f, 1320, 1320, 0.50f, 0.55f, 4200, 3000, 0.12f, 5.0f, 0.0010f, 2202u},
        {"Click", "Chime", 0.26f, 2637, 2637, 0.45f, 0.40f, 7000, 6000, 0.08f, 4.5f, 0.0012f, 2203u},
        // Drag: a lighter, higher tick.
        {"Drag", "Default", 0.08f, 2960, 2700, 0.35f, 0.20f, 7600, 6000, 0.22f, 8.0f, 0.0006f, 2211u},
        {"Drag", "Annular", 0.16f, 2217, 2217, 0.32f, 0.50f, 6000, 5000, 0.08f, 6.0f, 0.0008f, 2212u},
        {"Drag", "Chime", 0.20f, 3520, 3520, 0.30f, 0.35f, 8000, 7000, 0.06f, 5.0f, 0.0010f, 2213u},
        // Flick: a rising swish of noise over a faint tone.
        {"Flick", "Default", 0.18f, 880, 1760, 0.18f, 0.20f, 1800, 7200, 0.60f, 4.5f, 0.0040f, 2221u},
        {"Flick", "Annular", 0.24f, 1175, 2349, 0.30f, 0.45f, 2400, 8000, 0.40f, 4.0f, 0.0030f, 2222u},
        {"Flick", "Chime", 0.28f, 1568, 3136, 0.32f, 0.35f, 3000, 9000, 0.30f, 3.8f, 0.0030f, 2223u},
    };
    return plans;
}

std::vector<float> Synthesise(const HitSoundPlan& plan) {
    const auto count = static_cast<size_t>(std::lround(plan.seconds * kRate));
    std::vector<float> samples(count);
    std::mt19937 rng(plan.seed);
    std::uniform_real_distribution<float> white(-1.0f, 1.0f);
    double phase = 0.0;
    // A state-variable band-pass over white noise, its centre gliding.
    double low = 0.0, band = 0.0;
    for (size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double u = t / plan.seconds;
        const double hz = plan.toneHz * std::pow(static_cast<double>(plan.toneEndHz) / plan.toneHz, u);
        phase += 2.0 * kPi * hz / kRate;
        const double tone = (std::sin(phase) + plan.overtone * std::sin(2.0 * phase + 0.3) +
                             plan.overtone * 0.5 * std::sin(3.0 * phase)) /
                            (1.0 + 1.5 * plan.overtone);
        const double centre = plan.noiseHz * std::pow(static_cast<double>(plan.noiseEndHz) / plan.noiseHz, u);
        const double f = 2.0 * std::sin(kPi * std::min(centre, kRate / 6.0) / kRate);
        const double q = 0.6;
        const double high = white(rng) - low - q * band;
        band += f * high;
        low += f * band;
        const double noise = band * 0.8;
        const double attack = 1.0 - std::exp(-t / plan.attack);
        const double envelope = attack * std::exp(-u * plan.decay) * (1.0 - u * u); // reaches 0 at the end
        samples[i] = static_cast<float>(envelope * (plan.toneGain * tone + plan.noiseGain * noise));
    }
    return samples;
}

void WriteHitSound(const fs::path& file, const std::vector<float>& samples) {
    if (WriteMonoWav(file, samples, kRate) >= 50 * 1024) {
        throw std::runtime_error(file.string() + " is over 50 KB");
    }
}

// One hit effect: its judgement colour and pool. Every effect has the same sheet layout and timing.
struct HitEffectPlan {
    const char* accuracy;
    unsigned colour;
    int poolSize;
};

const std::vector<HitEffectPlan>& HitEffects() {
    // Precise is the common judgement of a good run, so its pool is the largest.
    static const std::vector<HitEffectPlan> plans = {
        {"Precise", 0x4FE3FF, 24},
        {"Great", 0x5CF2A6, 16},
        {"Blur", 0xFFB84F, 12},
    };
    return plans;
}

constexpr int kCell = 128;
constexpr int kColumns = 5;
constexpr int kRows = 2;
constexpr int kFrames = kColumns * kRows;
constexpr float kTotalTime = 0.4f;
constexpr float kEffectSize = 1.6f; // world units across the quad

// The sheet of the menus' touch effect; its frame count and time are the persistent UI's.
constexpr int kClickColumns = 4;
constexpr int kClickRows = 2;
constexpr unsigned kClickColour = 0x4FE3FF;

// One frame of the ring: it expands (out-quad) and thins while it fades; a fringe of split light runs just
// outside it, its hue turning around the ring, and a soft core flashes in the first frames.
void DrawFrame(Canvas& sheet, int frame, int frames, int columns, Colour colour) {
    const float u = (static_cast<float>(frame) + 0.5f) / static_cast<float>(frames);
    const float eased = 1.0f - (1.0f - u) * (1.0f - u);
    const float half = static_cast<float>(kCell) * 0.5f;
    const float radius = half * (0.16f + 0.74f * eased);
    const float width = half * (0.10f - 0.06f * u);
    const float fade = (1.0f - u) * (1.0f - u * 0.4f);
    const float core = std::max(0.0f, 1.0f - u * 3.0f);
    const int left = (frame % columns) * kCell;
    const int top = (frame / columns) * kCell;
    const Colour white = Hex(0xEAF2FF);
    for (int y = 0; y < kCell; ++y) {
        for (int x = 0; x < kCell; ++x) {
            const float dx = static_cast<float>(x) + 0.5f - half, dy = static_cast<float>(y) + 0.5f - half;
            const float d = std::hypot(dx, dy);
            const float ring = std::exp(-std::pow((d - radius) / width, 2.0f));
            const float fringe = std::exp(-std::pow((d - radius - width * 1.6f) / (width * 0.7f), 2.0f));
            const float hue = std::atan2(dy, dx) / static_cast<float>(2.0 * kPi) + 0.5f + u * 0.35f;
            const float flash = core * std::exp(-std::pow(d / (half * 0.22f), 2.0f));
            sheet.Add(left + x, top + y, Lerp(colour, white, 0.25f * ring), ring * fade);
            sheet.Add(left + x, top + y, Spectrum(hue), fringe * fade * 0.55f);
            sheet.Add(left + x, top + y, white, flash * 0.8f);
        }
    }
}

// The drawing adds light (colour and coverage together); the sheet keeps the colour apart from its coverage, as
// the shader multiplies them again.
void Unpremultiply(Canvas& sheet) {
    for (std::size_t i = 0; i < sheet.rgba.size(); i += 4) {
        const float alpha = sheet.rgba[i + 3];
        for (std::size_t c = 0; c < 3; ++c) {
            sheet.rgba[i + c] = alpha > 1e-4f ? std::min(1.0f, sheet.rgba[i + c] / alpha) : 0.0f;
        }
    }
}

std::string EffectAsset() {
    char number[32];
    std::snprintf(number, sizeof number, "%g", static_cast<double>(kTotalTime));
    const std::string totalTime = number;
    std::snprintf(number, sizeof number, "%g", static_cast<double>(kEffectSize));
    const std::string size = number;
    std::string text = "{\n  \"type\": \"HitEffectDataObject\",\n  \"effects\": [\n";
    const auto& plans = HitEffects();
    for (size_t i = 0; i < plans.size(); ++i) {
        const HitEffectPlan& plan = plans[i];
        text += "    {\n";
        text += "      \"accuracy\": \"" + std::string(plan.accuracy) + "\",\n";
        text += "      \"sheet\": \"Skins/Default/HitEffects/HitEffect_" + std::string(plan.accuracy) + "\",\n";
        text += "      \"frameLength\": " + std::to_string(kFrames) + ",\n";
        text += "      \"columns\": " + std::to_string(kColumns) + ",\n";
        text += "      \"rows\": " + std::to_string(kRows) + ",\n";
        text += "      \"totalTime\": " + totalTime + ",\n";
        text += "      \"size\": " + size + ",\n";
        text += "      \"poolSize\": " + std::to_string(plan.poolSize) + "\n";
        text += i + 1 < plans.size() ? "    },\n" : "    }\n";
    }
    text += "  ]\n}\n";
    return text;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: orvane_hitfxgen CONTENT_DIR\n");
        return 2;
    }
    const fs::path content = argv[1];
    try {
        for (const HitSoundPlan& plan : HitSounds()) {
            const std::string name = std::string("NoteSFX_") + plan.type + "_" + plan.id + ".wav";
            WriteHitSound(content / "Sounds" / "HitSounds" / name, Synthesise(plan));
        }
        for (const HitEffectPlan& plan : HitEffects()) {
            Canvas sheet(kCell * kColumns, kCell * kRows);
            for (int frame = 0; frame < kFrames; ++frame) {
                DrawFrame(sheet, frame, kFrames, kColumns, Hex(plan.colour));
            }
            Unpremultiply(sheet);
            sheet.Save(content / "Skins" / "Default" / "HitEffects" /
                           (std::string("HitEffect_") + plan.accuracy + ".png"),
                       true);
        }
        WriteText(content / "DataAssets" / "HitEffectData.asset", EffectAsset());
        Canvas click(kCell * kClickColumns, kCell * kClickRows);
        for (int frame = 0; frame < kClickColumns * kClickRows; ++frame) {
            DrawFrame(click, frame, kClickColumns * kClickRows, kClickColumns, Hex(kClickColour));
        }
        Unpremultiply(click);
        click.Save(content / "UI" / "ClickFX" / "ClickFX.png", true);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "orvane_hitfxgen: %s\n", error.what());
        return 1;
    }
    return 0;
}
