#pragma once

#include <memory>
#include <string>

#include "data/levels/LevelData.h"
#include "data/levels/LevelHarder.h"
#include "engine/tasks/Task.h"

namespace Engine {
class AudioClip;
class Sprite;
} // namespace Engine

namespace ORVANE::Data {

class ChartData;

// The difficulty operations and the resource paths of a level. Every file of a level lies under its PathBase:
// "/Chart_" + Abbr(difficulty), "/Music", "/Music_Preview", "/Illustration", "/Illustration_Mini". Stateless; the
// loads write only the level's UsingChart and UsingIllustration. Main thread.
class LevelDataHelper {
public:
    // The column of a difficulty: 0 none or Easy, 1 Parallel, 2 Rhythm and Test, 3 Havoc, 4 Error. Any other value
    // throws Engine::ArgumentOutOfRangeException "Invalid Level Harder (Parameter 'harder')" with the value.
    static int Index(LevelHarder harder);
    // "-", "EZ", "PL", "OV", "HC", "ER", "TE"; other values throw as Index does.
    static std::string Abbr(LevelHarder harder);
    // Havoc, else Rhythm, else Parallel, else Easy (also when none of the four is set).
    static LevelHarder Max(LevelHarder harder);
    // Easy, else Parallel, else Rhythm, else Havoc, else Easy.
    static LevelHarder Min(LevelHarder harder);
    // "?" below 0 (and for NaN), else the value rounded down as decimal text (12.9 gives "12").
    static std::string GetDifficultyName(float diff);

    // Reads the chart of a difficulty into data.UsingChart and returns it; a missing chart file returns none and
    // leaves UsingChart as it was; a chart the reader rejects is stored and returned as none.
    static std::shared_ptr<ChartData> LoadChart(LevelData& data, LevelHarder harder);
    // The clip at "/Music", or none.
    static Engine::Task<std::shared_ptr<Engine::AudioClip>> GetFullMusicAsync(std::shared_ptr<LevelData> data);
    // The clip at "/Music_Preview", else at "/Music", or none.
    static Engine::Task<std::shared_ptr<Engine::AudioClip>> GetPreviewMusicAsync(std::shared_ptr<LevelData> data);
    static std::shared_ptr<Engine::AudioClip> GetFullMusic(const LevelData& data);
    static std::shared_ptr<Engine::AudioClip> GetPreviewMusic(const LevelData& data);
    // The picture at "/Illustration", else the placeholder "监修中"; also stored in data.UsingIllustration.
    static std::shared_ptr<Engine::Sprite> LoadIllustration(LevelData& data);
    // The picture at "/Illustration_Mini", or none; nothing is stored.
    static std::shared_ptr<Engine::Sprite> LoadIllustrationMini(const LevelData& data);

    static constexpr const char* PlaceholderIllustration = "监修中";
};

} // namespace ORVANE::Data
