/*
 * Takes one level from loading to its score record by calling the caller's frame step over and
 * over. Run prepares the music and hit sounds, opens the game scene, then steps, logs judgements
 * and checks for the end in each frame. Touches enter separately through DeliverComing, which
 * reads the music clock and passes it to a replay that Deliver creates when it first can.
 */
#include "gameplay/replay/LevelRun.h"

#include <chrono>
#include <stdexcept>
#include <thread>

#include "audio/SampleSequencer.h"
#include "audio/TolAudio.h"
#include "engine/device/Application.h"
#include "engine/host/HeadlessHost.h"
#include "engine/scene/SceneManager.h"
#include "gameplay/GameScene.h"
#include "gameplay/managers/HitSoundManager.h"
#include "gameplay/managers/LevelManager.h"
#include "gameplay/managers/ScoreManager.h"

namespace ORVANE::Gameplay::Replay {

using Managers::LevelManager;

LevelRun::LevelRun(std::shared_ptr<Data::LevelData> level, std::shared_ptr<Engine::AudioClip> music,
                   std::optional<std::vector<TouchSample>> samples)
    : _level(std::move(level)), _music(std::move(music)), _samples(std::move(samples)) {}

LevelRun::~LevelRun() {
    // Run removes the hook itself when its loop ends; this covers a Run that threw while the hook,
    // which captures this object, was still registered.
    if (_hook != 0) {
        Engine::HeadlessHost::RemoveStepHook(_hook);
    }
}

// Empty until the level's music sequencer is playing, so no touch is delivered before then.
std::optional<double> LevelRun::ComingClock() {
    if (!LevelManager::HasLevel()) {
        return std::nullopt;
    }
    const auto* sequencer = LevelManager::MusicSequencer();
    if (sequencer == nullptr || !sequencer->IsPlaying()) {
        return std::nullopt;
    }
    return sequencer->PlayTimeRaw();
}

void LevelRun::Deliver(double clock) {
    if (!_replay) {
        if (_samples) {
            // A script needs nothing from the scene. Perfect touches are made from the live notes,
            // so without a script creation waits, call after call, until the tracks exist.
            _replay.emplace(*_samples);
        } else if (LevelManager* level = LevelManager::Instance(); level != nullptr && !level->Tracks.empty()) {
            _replay.emplace(TouchReplay::Perfect());
        }
    }
    if (_replay) {
        _replay->Deliver(clock);
    }
}

void LevelRun::DeliverComing() {
    if (auto clock = ComingClock()) {
        Deliver(*clock);
    }
}

void LevelRun::Run(const std::function<void()>& step, bool headless, const std::function<bool()>& afterFrame) {
    if (!Tolvex::Audio::TolAudio::IsLoadedForEngine()) {
        Tolvex::Audio::TolAudio::LoadForEngine();
    }
    // The hit sounds live on the first scene's persistent object; a level started on its own makes their manager.
    if (Managers::HitSoundManager::Instance() == nullptr) {
        Managers::HitSoundManager::Create(nullptr);
    }
    LevelManager::SetLevelData(_level);
    // The music and the hit sounds load on worker threads; frames run while they do, as under the game's loading
    // cover.
    auto prepare = LevelManager::PrepareBeforeGame(_music);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!prepare.IsCompleted() || !Managers::HitSoundManager::IsLoaded()) {
        if (std::chrono::steady_clock::now() > deadline) {
            throw std::runtime_error("the music or the hit sounds did not load within a minute");
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // Frames must go on during the wait, with a 1 ms pause to spare the processor. The wait
        // ends only when both the music and the hit sounds are ready.
        step();
    }
    prepare.Result();
    // What the entry screen does on its first frame.
    Managers::HitSoundManager::RefreshVolumes();

    // The scene is registered first because it is then loaded by name.
    GameScene::Register();
    Engine::SceneManager::LoadScene(GameScene::kName);
    if (headless) {
        _hook = Engine::HeadlessHost::AddStepHook([this](double) { DeliverComing(); });
    }
    // A bound on the frames: the song and its lead-in at 60 frames a second, with an hour to spare.
    const long limit = 60L * 60 * 60 + static_cast<long>(LevelManager::MusicLength() * 60.0f);
    // For a 120 s song the limit is 216000 + 7200 = 223200 frames. Reaching it ends the loop like
    // a normal finish, without an exception.
    for (long frame = 0; frame < limit; ++frame) {
        step();
        // The log must run straight after the step, while the judgements it heard belong to this
        // frame alone.
        _log.AfterFrame();
        const LevelManager* manager = LevelManager::Instance();
        if (manager == nullptr || !LevelManager::HasLevel()) {
            throw std::runtime_error("the game scene did not start the level");
        }
        if (afterFrame && !afterFrame()) {
            break;
        }
        if (manager->ResultRequested() || Engine::Application::isQuitRequested()) {
            break;
        }
    }
    if (_hook != 0) {
        Engine::HeadlessHost::RemoveStepHook(_hook);
        // Zero marks the hook as removed, so the destructor does not remove it again.
        _hook = 0;
    }
    if (const Managers::ScoreManager* score = Managers::ScoreManager::Instance()) {
        _record = score->CurrentScoreRecord();
    }
    // This also applies when the run was stopped early by afterFrame or a quit request: a run
    // either leaves a record or throws.
    if (_record == nullptr) {
        throw std::runtime_error("the game scene kept no score record");
    }
}

} // namespace ORVANE::Gameplay::Replay
