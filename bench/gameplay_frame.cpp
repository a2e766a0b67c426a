// The cost of one frame of play on a dense chart, without drawing: the level manager's frame loop (clock, tempo,
// tracks, camera, touch judgement of 10 touches, notes of all five kinds with holds and double flicks, hit sounds on
// the native output, haptics) in the real game scene, headless, and the frame step of the hit effects it shows.
//
// The chart: 64 tracks, 50,000 notes of every kind, and on every track 12 event layers of 200 events each (layer k
// holds events of kind k), speeds kept positive. Targets: a median frame of at most 0.5 ms and no allocation in a
// frame after warm-up (counted by the global operator new; a run that allocates is an error). A frame in which a
// note pool runs dry and makes a view (more notes in view than ever before) is counted apart, with its
// allocations, as the pools' growth (note views and hit effects). The cost of evaluating the tracks' events alone is
// reported beside it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "audio/TolAudio.h"
#include "data/chart/ChartData.h"
#include "data/chart/ChartUtility.h"
#include "data/levels/ContentAssets.h"
#include "data/levels/LevelData.h"
#include "engine/core/GameObject.h"
#include "engine/device/Screen.h"
#include "engine/host/HeadlessHost.h"
#include "engine/input/Input.h"
#include "engine/input/InputEvent.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/resources/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "engine/time/Clock.h"
#include "engine/time/Time.h"
#include "gameplay/GameScene.h"
#include "gameplay/controls/HitEffectControl.h"
#include "gameplay/controls/TrackControl.h"
#include "gameplay/managers/HitEffectManager.h"
#include "gameplay/managers/HitSoundManager.h"
#include "gameplay/managers/LevelManager.h"
#include "gameplay/managers/NotePoolManager.h"
#include "gameplay/managers/ProgressManager.h"

namespace {

// Allocations of the main thread while a measured step runs (workers of the engine do their own).
thread_local bool tCounting = false;
std::atomic<long long> gAllocations{0};

} // namespace

void* operator new(std::size_t size) {
    if (tCounting) {
        gAllocations.fetch_add(1, std::memory_order_relaxed);
    }
    if (void* memory = std::malloc(size == 0 ? 1 : size)) {
        return memory;
    }
    throw std::bad_alloc();
}

namespace {

using ORVANE::Gameplay::Managers::LevelManager;

constexpr int kTracks = 64;
constexpr int kNotes = 50000;
constexpr int kLayers = 12;
constexpr int kEventsPerLayer = 200;
constexpr int kTouches = 10;
constexpr double kStep = 1.0 / 60.0;
constexpr int kWarmUpFrames = 2400;
constexpr int kFrames = 6000;

std::string Number(double value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.3f", value);
    return buffer;
}

// A value range per event kind that keeps the field playable: small moves and turns, positive scales and speeds.
void KindRange(int kind, double& low, double& high) {
    switch (kind) {
    case 6: // scale
        low = 0.85, high = 1.0;
        break;
    case 7: // alpha
        low = 0.5, high = 1.0;
        break;
    case 8: // speed
        low = 5.5, high = 6.5;
        break;
    case 9:  // global scale
    case 10: // judge scale
        low = 0.9, high = 1.1;
        break;
    default:
        low = -0.3, high = 0.3;
        break;
    }
}

std::string DenseChart() {
    std::mt19937 rng(26);
    std::uniform_real_distribution<double> unit(0, 1);
    std::string text = "#4\n! 0\n@,? " + std::to_string(kNotes) + "\n^? 1\n^ 0 150\n";
    text += ":? " + std::to_string(kTracks) + "\n";
    for (int t = 0; t < kTracks; ++t) {
        text += ": " + std::to_string(t) + " -1 -1 0 -1 0 0\n";
    }
    for (int t = 0; t < kTracks; ++t) {
        const int notes = kNotes / kTracks + (t < kNotes % kTracks ? 1 : 0);
        text += ",? " + std::to_string(t) + " " + std::to_string(notes) + "\n";
        for (int n = 0; n < notes; ++n) {
            // Evenly spread kinds and times, so the number of notes in view (and the pools) settle after warm-up.
            const int kind = (n + t) % 5;
            const double beat = 8 + static_cast<double>(n) * 0.75 + (t % 4) * 0.1875;
            text += ", " + std::to_string(t) + " " + std::to_string(kind) + " " + Number(beat) + " " +
                    (kind == 3 ? std::string("1") : std::string("0")) + " " +
                    (kind == 2 ? std::to_string(t * 1000 + n) + " 0" : std::string("0 0")) + " 1 1 0 -1 0 " +
                    Number(unit(rng) - 0.5) + " 0\n";
        }
        text += "[? " + std::to_string(t) + " " + std::to_string(kLayers) + "\n";
        for (int l = 0; l < kLayers; ++l) {
            double low = 0, high = 0;
            KindRange(l, low, high);
            text += "]? " + std::to_string(t) + " " + std::to_string(l) + " " + std::to_string(l) + " " +
                    std::to_string(kEventsPerLayer) + "\n";
            for (int e = 0; e < kEventsPerLayer; ++e) {
                const double start = e * 2.5;
                const double base = l == 0 ? (t % 16 - 7.5) * 1.6 : (l == 1 ? (t / 16 - 1.5) * 2.5 - 2 : 0);
                text += "] " + std::to_string(t) + " " + std::to_string(l) + " " + std::to_string(l) + " " +
                        Number(start) + " " + Number(start + 2) + " " + Number(base + low + unit(rng) * (high - low)) +
                        " " + Number(base + low + unit(rng) * (high - low)) + " " + std::to_string(e % 31) +
                        " 0 1 -1\n";
            }
        }
    }
    return text;
}

// The game scene playing the dense chart, its clock at the start of the song.
class DenseLevel {
public:
    DenseLevel() {
        Engine::Resources::SetRoot(ORVANE_SOURCE_CONTENT);
        Engine::PlayerPrefs::UseMemory();
        ORVANE::Data::DataAssets::ContentAssets::RegisterAll();
        Engine::Screen::SetSize(1920, 1080);
        Engine::Screen::SetDpi(160);
        Tolvex::Audio::TolAudio::LoadForEngine();
        auto level = std::make_shared<ORVANE::Data::LevelData>();
        level->identifier = "Dense";
        level->isDebug = true;
        level->levelHarder = ORVANE::Data::LevelHarder::Havoc;
        level->UsingLevelHarder = level->levelHarder;
        level->levelDifficulty.assign(5, 15.0f);
        level->UsingChart =
            ORVANE::Utils::ChartUtility::ReadChart(ORVANE::Utils::ChartUtility::EncodeChartKeyword(DenseChart()));
        if (level->UsingChart == nullptr) {
            std::fprintf(stderr, "gameplay_frame: the dense chart does not read\n");
            std::exit(1);
        }
        ORVANE::Gameplay::Managers::HitSoundManager::Create(nullptr);
        LevelManager::SetLevelData(level);
        auto prepare = LevelManager::PrepareBeforeGame();
        while (!prepare.IsCompleted() || !ORVANE::Gameplay::Managers::HitSoundManager::IsLoaded()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            host.Step();
        }
        ORVANE::Gameplay::Managers::HitSoundManager::RefreshVolumes();
        ORVANE::Gameplay::GameScene::Register();
        Engine::SceneManager::LoadScene(ORVANE::Gameplay::GameScene::kName);
        // Past the lead-in, into the notes.
        while (ORVANE::Gameplay::Managers::ProgressManager::NowTime() < 4.0f) {
            host.Step();
        }
        _fingers.resize(kTouches);
        for (int i = 0; i < kTouches; ++i) {
            _fingers[static_cast<size_t>(i)] = Engine::Vector2(200.0f + 170.0f * static_cast<float>(i), 300.0f);
        }
    }

    // Moves the clock one frame step on and hands this frame's 10 touches to the input.
    void NextFrame() {
        Tolvex::Audio::TolAudio::AdvanceManualOutput(kStep);
        // The engine clock too: hit effects run on it.
        _clock->Advance(kStep);
        Engine::Time::AdvanceFrame();
        ++_frame;
        for (int i = 0; i < kTouches; ++i) {
            Engine::Vector2& at = _fingers[static_cast<size_t>(i)];
            const long long finger = 100 + i;
            using Type = Engine::InputEvent::Type;
            // Every finger lifts and lands again every 30 frames (staggered), and slides in between.
            const int phase = (_frame + i * 3) % 30;
            if (phase == 0) {
                Engine::Input::Queue(Engine::InputEvent::Pointer(Type::PointerDown, finger, at));
            } else if (phase == 29) {
                Engine::Input::Queue(Engine::InputEvent::Pointer(Type::PointerUp, finger, at));
            } else {
                at.x += (phase % 2 == 0 ? 1.0f : -1.0f) * static_cast<float>(phase % 7);
                Engine::Input::Queue(Engine::InputEvent::Pointer(Type::PointerMove, finger, at));
            }
        }
        Engine::Input::BeginFrame();
    }

    // The engine clock alone (the song clock stays).
    void AdvanceEngineTime(double seconds) {
        _clock->Advance(seconds);
        Engine::Time::AdvanceFrame();
    }

    Engine::HeadlessHost host;

private:
    std::shared_ptr<Engine::ManualClock> _clock =
        std::dynamic_pointer_cast<Engine::ManualClock>(Engine::Time::clockPtr());
    std::vector<Engine::Vector2> _fingers;
    int _frame = 0;
};

DenseLevel& Level() {
    static DenseLevel* level = new DenseLevel();
    return *level;
}

void Report(benchmark::State& state, std::vector<double>& times, long long allocations) {
    std::sort(times.begin(), times.end());
    state.counters["median_ms"] = times[times.size() / 2] * 1e3;
    state.counters["p99_ms"] = times[times.size() * 99 / 100] * 1e3;
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(times.size());
    if (allocations > 0) {
        std::fprintf(stderr, "allocations after warm-up: %lld in %zu frames\n", allocations, times.size());
        state.SkipWithError("frames allocated after warm-up");
    }
}

// Views made by the note pools and effects made by the hit-effect pools so far.
int PoolViews() {
    const auto* pools = ORVANE::Gameplay::Managers::NotePoolManager::Instance();
    int views = 0;
    for (int type = 0; type < 5; ++type) {
        views += pools->PoolOf(static_cast<ORVANE::Data::NoteType>(type))->Length();
    }
    const auto* effects = ORVANE::Gameplay::Managers::HitEffectManager::Instance();
    for (int accuracy = 0; accuracy < 3; ++accuracy) {
        views += effects->PoolOf(accuracy)->Length();
    }
    return views;
}

// The hit effects now playing (shown under a track), gathered outside the measured step.
void PlayingEffects(std::vector<ORVANE::Gameplay::Controls::HitEffectControl*>& effects) {
    effects.clear();
    for (ORVANE::Gameplay::Controls::TrackControl* track : LevelManager::Instance()->Tracks) {
        Engine::Transform* place = track->transform();
        for (int i = 0; i < place->childCount(); ++i) {
            auto* effect =
                place->GetChild(i)->gameObject()->GetComponent<ORVANE::Gameplay::Controls::HitEffectControl>();
            if (effect != nullptr && effect->IsPlaying()) {
                effects.push_back(effect);
            }
        }
    }
}

// The level manager's loop, then the frame step of the effects that were playing (the engine's update of them).
void FrameStep(LevelManager& manager, const std::vector<ORVANE::Gameplay::Controls::HitEffectControl*>& effects) {
    manager.FrameStep();
    for (ORVANE::Gameplay::Controls::HitEffectControl* effect : effects) {
        effect->Step();
    }
}

// One frame of play: the level manager's loop on the next clock value with 10 touches, and the effects.
void BM_GameplayFrame(benchmark::State& state) {
    DenseLevel& level = Level();
    LevelManager* manager = LevelManager::Instance();
    std::vector<ORVANE::Gameplay::Controls::HitEffectControl*> effects;
    effects.reserve(4096);
    for (int i = 0; i < kWarmUpFrames; ++i) {
        level.NextFrame();
        PlayingEffects(effects);
        FrameStep(*manager, effects);
    }
    // Each track's list of children grows to hold the effects of a busy moment once, as a long enough warm-up
    // would: a burst of effects on every track, played out at once.
    for (ORVANE::Gameplay::Controls::TrackControl* track : manager->Tracks) {
        for (int i = 0; i < 8; ++i) {
            ORVANE::Gameplay::Managers::HitEffectManager::ShowHitEffect(
                ORVANE::Gameplay::Managers::HitAccuracy::Precise, track->transform(), Engine::Vector3(0, 0, 0),
                Engine::Vector3(0, 0, 0));
        }
    }
    for (int step = 0; step < 3; ++step) { // 0.75 s of engine time, in steps below its largest frame step
        level.AdvanceEngineTime(0.25);
        PlayingEffects(effects);
        for (ORVANE::Gameplay::Controls::HitEffectControl* effect : effects) {
            effect->Step();
        }
    }
    // Every pair of hit sound and track has its own output channel, made on its first use: use each once, as a long
    // enough warm-up would.
    for (int sound = 0; sound < 3; ++sound) {
        for (int track = 0; track < kTracks; ++track) {
            ORVANE::Gameplay::Managers::HitSoundManager::Play(sound, track);
        }
    }
    std::vector<double> times;
    times.reserve(kFrames);
    long long allocations = 0;
    long long growthAllocations = 0;
    const int viewsBefore = PoolViews();
    long long shown = 0;
    const int shownBefore = ORVANE::Gameplay::Managers::HitEffectManager::Instance()->ShownCount();
    for (auto _ : state) {
        level.NextFrame();
        PlayingEffects(effects);
        shown += static_cast<long long>(effects.size());
        const int views = PoolViews();
        const long long before = gAllocations.load(std::memory_order_relaxed);
        const auto start = std::chrono::steady_clock::now();
        tCounting = true;
        FrameStep(*manager, effects);
        tCounting = false;
        const auto end = std::chrono::steady_clock::now();
        (PoolViews() == views ? allocations : growthAllocations) +=
            gAllocations.load(std::memory_order_relaxed) - before;
        times.push_back(std::chrono::duration<double>(end - start).count());
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
    state.counters["views_made"] = PoolViews() - viewsBefore;
    state.counters["effects_shown"] =
        ORVANE::Gameplay::Managers::HitEffectManager::Instance()->ShownCount() - shownBefore;
    state.counters["effects_playing_per_frame"] = static_cast<double>(shown) / kFrames;
    state.counters["growth_allocs"] = static_cast<double>(growthAllocations);
    Report(state, times, allocations);
}
BENCHMARK(BM_GameplayFrame)->Iterations(kFrames)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The tracks' event evaluation alone (12 layers each, at the frame's clock), for comparison.
void BM_TrackEventsOnly(benchmark::State& state) {
    Level();
    LevelManager* manager = LevelManager::Instance();
    std::vector<double> times;
    times.reserve(kFrames);
    long long allocations = 0;
    float now = ORVANE::Gameplay::Managers::ProgressManager::NowTime();
    for (auto _ : state) {
        now += static_cast<float>(kStep);
        ORVANE::Gameplay::Managers::ProgressManager::SetNowTime(now);
        const long long before = gAllocations.load(std::memory_order_relaxed);
        const auto start = std::chrono::steady_clock::now();
        tCounting = true;
        for (ORVANE::Gameplay::Controls::TrackControl* track : manager->Tracks) {
            track->UpdateTrackEvents();
        }
        tCounting = false;
        const auto end = std::chrono::steady_clock::now();
        allocations += gAllocations.load(std::memory_order_relaxed) - before;
        times.push_back(std::chrono::duration<double>(end - start).count());
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
    Report(state, times, allocations);
}
BENCHMARK(BM_TrackEventsOnly)->Iterations(kFrames)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
