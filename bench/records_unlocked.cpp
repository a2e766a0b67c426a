// Reading the unlocked difficulties of a level list: 200 levels' flags per frame must cost well under a millisecond.
// Once every level has its entry, a read finds the stored value in place and writes nothing.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "data/levels/LevelData.h"
#include "engine/core/StaticReset.h"
#include "engine/prefs/PlayerPrefs.h"

namespace {

using ORVANE::Data::LevelData;
using ORVANE::Data::LevelHarder;

std::vector<std::unique_ptr<LevelData>> Levels(int count) {
    std::vector<std::unique_ptr<LevelData>> levels;
    for (int i = 0; i < count; ++i) {
        auto level = std::make_unique<LevelData>();
        level->identifier = "Level" + std::to_string(i);
        level->PathFather = "Chapter" + std::to_string(i / 20);
        level->levelHarder = LevelHarder::Easy | LevelHarder::Parallel | LevelHarder::Rhythm | LevelHarder::Havoc;
        level->levelHarderDefault = LevelHarder::Easy | LevelHarder::Parallel;
        levels.push_back(std::move(level));
    }
    return levels;
}

// A frame of the level list: every card reads its level's flags.
void BM_LevelListReadsItsFlags(benchmark::State& state) {
    Engine::StaticReset::ResetAll();
    Engine::PlayerPrefs::UseMemory();
    const auto levels = Levels(static_cast<int>(state.range(0)));
    for (const auto& level : levels) {
        level->UnlockedHarder(); // the first frame adds every entry
    }
    for (auto _ : state) {
        int open = 0;
        for (const auto& level : levels) {
            open += static_cast<int>(level->UnlockedHarder());
        }
        benchmark::DoNotOptimize(open);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LevelListReadsItsFlags)->Arg(200)->Unit(benchmark::kMicrosecond);

// The first frame of a fresh install: every read adds its level's entry and stores the dictionary.
void BM_FirstReadsOfAFreshInstall(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        Engine::StaticReset::ResetAll();
        Engine::PlayerPrefs::UseMemory();
        const auto levels = Levels(static_cast<int>(state.range(0)));
        state.ResumeTiming();
        for (const auto& level : levels) {
            benchmark::DoNotOptimize(level->UnlockedHarder());
        }
    }
}
BENCHMARK(BM_FirstReadsOfAFreshInstall)->Arg(200)->Unit(benchmark::kMillisecond);

// One unlock: the whole dictionary is serialised, encrypted and stored.
void BM_UnlockADifficulty(benchmark::State& state) {
    Engine::StaticReset::ResetAll();
    Engine::PlayerPrefs::UseMemory();
    const auto levels = Levels(static_cast<int>(state.range(0)));
    for (const auto& level : levels) {
        level->UnlockedHarder();
    }
    int i = 0;
    for (auto _ : state) {
        LevelData& level = *levels[static_cast<std::size_t>(i++ % state.range(0))];
        level.SetUnlockedHarder(level.UnlockedHarder() | LevelHarder::Havoc);
    }
}
BENCHMARK(BM_UnlockADifficulty)->Arg(200)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
