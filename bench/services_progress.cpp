// The mirror rank over a full best-record dictionary: 1,000 records (250 levels on four difficulties) must take well
// under a millisecond, since the player bar and unlock checks ask for it while screens open.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "data/records/ScoreRecord.h"
#include "engine/core/StaticReset.h"
#include "engine/device/Application.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/resources/Resources.h"
#include "services/global/GameManager.h"
#include "services/global/GlobalResultSave.h"

namespace {

namespace fs = std::filesystem;
using ORVANE::Data::Records::ScoreRecord;
using ORVANE::Global::GlobalResultSave;

// A content folder of `count` levels with four difficulties each.
fs::path WriteLevels(int count) {
    // The folder name is fixed, so a repeated call writes the same paths again instead of adding
    // new folders.
    const fs::path root = fs::path(Engine::Application::persistentDataPath()) / "bench-content";
    for (int i = 0; i < count; ++i) {
        const std::string id = "Level" + std::to_string(i);
        const fs::path folder = root / "Levels" / "Bench" / id;
        fs::create_directories(folder);
        // Runs from 0 to 14 and then repeats, so level 0 gets difficulties 1.5, 4, 7.25 and 10,
        // and level 14 gets 15.5, 18, 21.25 and 24. The fifth slot stays 0.
        const float base = static_cast<float>(i % 15);
        // A levelHarder of 15 sets bits 1, 2, 4 and 8, the same four flags that the benchmark puts
        // in its record keys.
        const nlohmann::ordered_json level = {{"identifier", id},
                                              {"musicName", id},
                                              {"composerName", ""},
                                              {"illustratorName", ""},
                                              {"previewBpm", {{"x", 120}, {"y", 120}}},
                                              {"backGroundType", 0},
                                              {"isOfficial", false},
                                              {"isDebug", false},
                                              {"levelHarder", 15},
                                              {"levelHarderDefault", 3},
                                              {"charterName", {"", "", "", "", ""}},
                                              {"levelDifficulty", {base + 1.5f, base + 4, base + 7.25f, base + 10, 0}},
                                              {"unlockLogics", nlohmann::ordered_json::array()}};
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the next level is written.
        std::ofstream(folder / "Level.asset")
            << nlohmann::ordered_json{{"type", "LevelDataObject"}, {"pathFather", "Bench"}, {"levelData", level}}.dump(
                   2);
    }
    return root;
}

// A play of `notes` notes with a few Greats and, now and then, a Blur.
std::shared_ptr<ScoreRecord> Play(int seed) {
    const int notes = 600 + seed % 400;
    auto record = std::make_shared<ScoreRecord>(notes);
    for (int n = 0; n < notes; ++n) {
        // The Great test comes first and wins when both match. Seed 1 gives 601 notes with a Great
        // on every 8th and a Blur on every 98th, but note 392 divides by both and is a Great, as
        // is note 0.
        const auto accuracy = n % (7 + seed % 13) == 0    ? ScoreRecord::HitAccuracy::Great
                              : n % (97 + seed % 31) == 0 ? ScoreRecord::HitAccuracy::Blur
                                                          : ScoreRecord::HitAccuracy::Precise;
        record->AddScoreRecord(accuracy);
        record->ToCombo(false);
    }
    return record;
}

void BM_MirrorRankOfAThousandBestRecords(benchmark::State& state) {
    // The library may call this function several times while it settles the iteration count, so
    // each call starts by rebuilding its state.
    Engine::StaticReset::ResetAll();
    Engine::PlayerPrefs::UseMemory();
    // The argument counts records, not levels: 1000 / 4 gives 250 levels.
    const int levels = static_cast<int>(state.range(0)) / 4;
    Engine::Resources::SetRoot(WriteLevels(levels).string());
    ORVANE::Global::GameManager::AllLevelsDiff(); // the level table is built once at start-up
    for (int i = 0; i < levels; ++i) {
        for (const int flag : {1, 2, 4, 8}) {
            const std::string key = "Level" + std::to_string(i) + "_" + std::to_string(flag);
            // The seed depends only on level and flag, so each run builds the same plays. Level 1
            // with flag 8 gives seed 12.
            GlobalResultSave::CommitPerformance(key, Play(i * 4 + flag));
            GlobalResultSave::PushPerformance(key);
        }
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(GlobalResultSave::GetMirrorRank());
    }
    // The count is read before the reset below, so the rate is per stored record.
    state.SetItemsProcessed(state.iterations() *
                            static_cast<std::int64_t>(GlobalResultSave::BestPerformances()->Count()));
    Engine::StaticReset::ResetAll();
}
BENCHMARK(BM_MirrorRankOfAThousandBestRecords)->Arg(1000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
