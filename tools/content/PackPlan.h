#pragma once

// The first content pack: one chapter of four levels and the tutorial. Every generated asset of the pack (charts,
// songs, pictures) is made from this plan by the tools beside it, each from its own seed, so the pack can be made
// again byte for byte.
#include <array>
#include <string>
#include <vector>

namespace ORVANE::Tools {

struct DifficultyPlan {
    int harder;       // the LevelHarder flag: 1 EZ, 2 PL, 4 OV, 8 HC
    const char* abbr; // "EZ", "PL", "OV", "HC"
    float speed;      // note speed of the chart's tracks, track units per second
    bool obsolete;    // stored in the obsolete record format instead of the current one
};

struct LevelPlan {
    const char* identifier;
    const char* folder; // the level's folder under "Levels/"
    const char* title;
    const char* subtitle; // shown under the title in the illustration
    float bpm;
    int bars; // song length in 4/4 bars; notes start at bar 2 and end a bar before the last
    unsigned seed;
    int key; // root of the chord progression, semitones above A (0 = A minor)
    std::vector<DifficultyPlan> difficulties;
    // The palette of the level's pictures: two field colours of the gradient and the accent of the prisms.
    std::array<unsigned, 3> colours;
};

inline const std::vector<LevelPlan>& PackLevels() {
    static const std::vector<LevelPlan> levels = {
        {"Glasswake",
         "Chapter1",
         "Glasswake",
         "玻璃之醒",
         112.0f,
         44,
         1101u,
         0,
         {{1, "EZ", 6.5f, true}, {2, "PL", 7.5f, false}, {4, "OV", 8.5f, false}, {8, "HC", 9.5f, false}},
         {0x0B0E17, 0x1A2234, 0x4FE3FF}},
        {"Refraction",
         "Chapter1",
         "Refraction",
         "折射",
         128.0f,
         52,
         2203u,
         3,
         {{1, "EZ", 6.5f, false}, {2, "PL", 7.5f, false}, {4, "OV", 8.5f, false}, {8, "HC", 10.0f, false}},
         {0x0B0E17, 0x121826, 0x8C7BFF}},
        {"AuroraDrift",
         "Chapter1",
         "Aurora Drift",
         "极光漂流",
         96.0f,
         36,
         3307u,
         5,
         {{1, "EZ", 6.0f, false}, {2, "PL", 7.0f, false}, {4, "OV", 8.0f, false}, {8, "HC", 9.0f, false}},
         {0x0B0E17, 0x1A2234, 0x5CF2A6}},
        {"SpectralRush",
         "Chapter1",
         "Spectral Rush",
         "光谱疾驰",
         150.0f,
         64,
         4409u,
         7,
         {{1, "EZ", 7.0f, false}, {2, "PL", 8.0f, false}, {4, "OV", 9.5f, false}, {8, "HC", 11.0f, false}},
         {0x0B0E17, 0x121826, 0xFF4FD8}},
    };
    return levels;
}

inline const LevelPlan& TutorialLevel() {
    static const LevelPlan tutorial = {"Tutorial",
                                       "Tutorial",
                                       "First Light",
                                       "教程",
                                       100.0f,
                                       30,
                                       505u,
                                       0,
                                       {{1, "EZ", 6.0f, false}},
                                       {0x0B0E17, 0x121826, 0xFFB84F}};
    return tutorial;
}

} // namespace ORVANE::Tools
