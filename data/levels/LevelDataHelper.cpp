/*
 * Maps difficulty flags to columns, file suffixes and display text, and builds resource paths from
 * PathBase() to load a level's chart, music and pictures. Abbr() links the two halves, since
 * LoadChart() puts its result in the file name. Preview music falls back to the full clip, and the
 * illustration to a shared placeholder.
 */
#include "data/levels/LevelDataHelper.h"

#include <cmath>
#include <cstdio>

#include "data/chart/ChartData.h"
#include "data/chart/ChartUtility.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Exceptions.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Sprite.h"
#include "engine/resources/TextAsset.h"

namespace ORVANE::Data {
namespace {

[[noreturn]] void Invalid(LevelHarder harder) {
    throw Engine::ArgumentOutOfRangeException("Invalid Level Harder (Parameter 'harder')\nActual value was " +
                                              ToString(harder) + ".");
}

} // namespace

// Accepts one flag at a time: Easy | Parallel (3) reaches the default case and throws. Max() or
// Min() reduces such a set to a single flag that is accepted.
int LevelDataHelper::Index(LevelHarder harder) {
    switch (static_cast<int>(harder)) {
    case 0:
    case 1:
        return 0;
    case 2:
        return 1;
    case 4:
    case 32:
        return 2;
    case 8:
        return 3;
    case 16:
        return 4;
    default:
        Invalid(harder);
    }
}

// These texts are part of the chart paths, so Rhythm loads "/Chart_OV"; changing one here means
// renaming the resources.
std::string LevelDataHelper::Abbr(LevelHarder harder) {
    switch (static_cast<int>(harder)) {
    case 0:
        return "-";
    case 1:
        return "EZ";
    case 2:
        return "PL";
    case 4:
        return "OV";
    case 8:
        return "HC";
    case 16:
        return "ER";
    case 32:
        return "TE";
    default:
        Invalid(harder);
    }
}

// Error and Test take no part: Error | Parallel (18) gives Parallel, and Error alone gives Easy,
// which the set does not hold.
LevelHarder LevelDataHelper::Max(LevelHarder harder) {
    for (const LevelHarder bit : {LevelHarder::Havoc, LevelHarder::Rhythm, LevelHarder::Parallel}) {
        if (HasAny(harder, bit)) {
            return bit;
        }
    }
    return LevelHarder::Easy;
}

LevelHarder LevelDataHelper::Min(LevelHarder harder) {
    for (const LevelHarder bit : {LevelHarder::Easy, LevelHarder::Parallel, LevelHarder::Rhythm, LevelHarder::Havoc}) {
        if (HasAny(harder, bit)) {
            return bit;
        }
    }
    return LevelHarder::Easy;
}

std::string LevelDataHelper::GetDifficultyName(float diff) {
    // Written as a negated comparison because NaN fails every ordered comparison; `diff < 0` would
    // let it through.
    if (!(diff >= 0.0f)) {
        return "?";
    }
    char text[64];
    // Rounding down first matters because %.0f rounds to nearest: 12.9 would print as 13.
    std::snprintf(text, sizeof text, "%.0f", std::floor(static_cast<double>(diff)));
    return text;
}

std::shared_ptr<ChartData> LevelDataHelper::LoadChart(LevelData& data, LevelHarder harder) {
    const std::string path = data.PathBase() + "/Chart_" + Abbr(harder);
    const auto text = Engine::Resources::Load<Engine::TextAsset>(path);
    if (!text) {
        return nullptr;
    }
    data.UsingChart = std::shared_ptr<ChartData>(Utils::ChartUtility::ReadChart(text->text()));
    Engine::Resources::UnloadAsset(text.get());
    return data.UsingChart;
}

// The level is taken by value so that the coroutine's own copy of the pointer keeps it alive, even
// if the caller lets go of it during the load.
Engine::Task<std::shared_ptr<Engine::AudioClip>> LevelDataHelper::GetFullMusicAsync(std::shared_ptr<LevelData> data) {
    co_return co_await Engine::Resources::LoadAsync<Engine::AudioClip>(data->PathBase() + "/Music");
}

Engine::Task<std::shared_ptr<Engine::AudioClip>>
LevelDataHelper::GetPreviewMusicAsync(std::shared_ptr<LevelData> data) {
    // Built once, so both attempts use the same folder even if the level's fields change during
    // the first wait.
    const std::string base = data->PathBase();
    if (auto preview = co_await Engine::Resources::LoadAsync<Engine::AudioClip>(base + "/Music_Preview")) {
        co_return preview;
    }
    co_return co_await Engine::Resources::LoadAsync<Engine::AudioClip>(base + "/Music");
}

std::shared_ptr<Engine::AudioClip> LevelDataHelper::GetFullMusic(const LevelData& data) {
    return Engine::Resources::Load<Engine::AudioClip>(data.PathBase() + "/Music");
}

std::shared_ptr<Engine::AudioClip> LevelDataHelper::GetPreviewMusic(const LevelData& data) {
    if (auto preview = Engine::Resources::Load<Engine::AudioClip>(data.PathBase() + "/Music_Preview")) {
        return preview;
    }
    return GetFullMusic(data);
}

std::shared_ptr<Engine::Sprite> LevelDataHelper::LoadIllustration(LevelData& data) {
    auto illustration = Engine::Resources::Load<Engine::Sprite>(data.PathBase() + "/Illustration");
    if (!illustration) {
        illustration = Engine::Resources::Load<Engine::Sprite>(PlaceholderIllustration);
    }
    // Stored even when the placeholder is missing too, so a failed load clears an earlier picture.
    data.UsingIllustration = illustration;
    return illustration;
}

std::shared_ptr<Engine::Sprite> LevelDataHelper::LoadIllustrationMini(const LevelData& data) {
    return Engine::Resources::Load<Engine::Sprite>(data.PathBase() + "/Illustration_Mini");
}

} // namespace ORVANE::Data
