// orvane_uicontent: writes the texts and sounds of the game's shared screens into a content folder, from UiPlan.h:
// the loading tips of each language ("Languages/Tips/<abbreviation>"), the tutorial level's captions
// ("Languages/Tutorial/<abbreviation>"), the avatar catalogue ("User/Avatars/list"),
// the avatar names in every keyword file (the "avatar.name." lines, which this tool owns), and the UI sounds
// ("Sounds/<key>.wav", soft synthesised chimes, mono 16-bit). Deterministic: a run writes the same bytes every time.
//
//     orvane_uicontent CONTENT_DIR
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/content/ContentFiles.h"
#include "tools/content/PackPlan.h"
#include "tools/content/UiPlan.h"

namespace {

namespace fs = std::filesystem;
using namespace ORVANE::Tools;

constexpr int kRate = 44100;
constexpr double kPi = 3.14159265358979323846;

std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot read " + file.string());
    }
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Keyword values write their spaces as "#space#".
std::string KeywordValue(const std::string& text) {
    std::string out;
    for (char c : text) {
        out += c == ' ' ? std::string("#space#") : std::string(1, c);
    }
    return out;
}

void Tips(const fs::path& content) {
    const auto& abbrs = LanguageAbbrs();
    for (size_t lang = 0; lang < abbrs.size(); ++lang) {
        std::string text;
        for (const TipPlan& tip : LoadingTips()) {
            text += std::string(tip.title[lang]) + "\n" + tip.body[lang] + "\n";
        }
        WriteText(content / "Languages" / "Tips" / (std::string(abbrs[lang]) + ".txt"), text);
    }
}

// The tutorial level's captions per language ("Languages/Tutorial/<abbreviation>"): "text:start:end;" a line, the
// times in seconds on the tutorial song's clock.
void WriteTutorialCaptions(const fs::path& content) {
    const double barSeconds = 4.0 * 60.0 / TutorialLevel().bpm;
    const auto& abbrs = LanguageAbbrs();
    for (size_t lang = 0; lang < abbrs.size(); ++lang) {
        std::string text;
        for (const TutorialCaptionPlan& caption : TutorialCaptions()) {
            char times[64];
            std::snprintf(times, sizeof times, ":%.2f:%.2f;\n", caption.fromBar * barSeconds,
                          caption.toBar * barSeconds);
            text += std::string(caption.text[lang]) + times;
        }
        WriteText(content / "Languages" / "Tutorial" / (std::string(abbrs[lang]) + ".txt"), text);
    }
}

void Avatars(const fs::path& content) {
    std::string list;
    for (const AvatarPlan& avatar : PackAvatars()) {
        list += std::string(avatar.key) + " " + avatar.nameKey + "\n";
    }
    WriteText(content / "User" / "Avatars" / "list.txt", list);

    // Every keyword file keeps its own lines and ends with the avatar names, in catalogue order.
    const auto& abbrs = LanguageAbbrs();
    for (size_t lang = 0; lang < abbrs.size(); ++lang) {
        const fs::path file = content / "Languages" / "Keyword" / (std::string(abbrs[lang]) + ".txt");
        std::istringstream lines(ReadText(file));
        std::string kept, line;
        while (std::getline(lines, line)) {
            if (!line.starts_with("avatar.name.")) {
                kept += line + "\n";
            }
        }
        for (const AvatarPlan& avatar : PackAvatars()) {
            kept += std::string("avatar.name.") + avatar.nameKey + " " + KeywordValue(avatar.names[lang]) + "\n";
        }
        WriteText(file, kept);
    }
}

// A soft glass chime: a gliding tone with two quiet overtones and a breath of noise, a fast attack and a smooth
// decay to silence at the end.
std::vector<float> Chime(const UiSoundPlan& plan) {
    const auto count = static_cast<size_t>(std::lround(plan.seconds * kRate));
    std::vector<float> samples(count);
    std::mt19937 rng(plan.seed);
    std::uniform_real_distribution<float> white(-1.0f, 1.0f);
    double phase = 0.0;
    float noise = 0.0f;
    for (size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double u = t / plan.seconds;
        const double hz = plan.startHz * std::pow(static_cast<double>(plan.endHz) / plan.startHz, u);
        phase += 2.0 * kPi * hz / kRate;
        const double attack = 1.0 - std::exp(-t / 0.006);
        const double decay = std::exp(-u * 3.0) * (1.0 - u * u * u); // reaches 0 at the end
        noise = noise * 0.96f + white(rng) * 0.04f;
        const double tone = std::sin(phase) + 0.28 * std::sin(2.0 * phase) + 0.1 * std::sin(3.0 * phase + 0.5);
        samples[i] = static_cast<float>(plan.gain * attack * decay * (tone / 1.38 + noise * 0.5));
    }
    return samples;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: orvane_uicontent CONTENT_DIR\n");
        return 2;
    }
    try {
        const fs::path content = argv[1];
        Tips(content);
        WriteTutorialCaptions(content);
        Avatars(content);
        for (const UiSoundPlan& sound : UiSounds()) {
            WriteMonoWav(content / "Sounds" / (std::string(sound.key) + ".wav"), Chime(sound), kRate);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "orvane_uicontent: %s\n", e.what());
        return 1;
    }
    return 0;
}
