/*
 * Carries one level from loaded music to the end of its song. State that must outlive the scene
 * sits in SharedState, while progress through one play sits in the component. SetLevelData comes
 * first, then PrepareBeforeGame, because OnAwake accepts the scene only when level, chart, sample
 * and track all exist. OnAwake then raises _levelReady, without which Start builds nothing and
 * Update skips FrameStep. From there each frame reads the clock of ProgressManager, until passing
 * musicLength starts the closing routine.
 */
#include "gameplay/managers/LevelManager.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

#include "audio/AudioSample.h"
#include "audio/SampleSequencer.h"
#include "audio/SampleTrack.h"
#include "audio/TolAudio.h"
#include "data/chart/ChartData.h"
#include "data/levels/LevelDataHelper.h"
#include "data/levels/LevelHarder.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Debug.h"
#include "engine/core/StaticReset.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "engine/tasks/SwitchTo.h"
#include "engine/tasks/Waits.h"
#include "engine/time/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "gameplay/controls/TrackControl.h"
#include "gameplay/managers/CameraManager.h"
#include "gameplay/managers/HapticManager.h"
#include "gameplay/managers/HitEffectManager.h"
#include "gameplay/managers/InstantiateManager.h"
#include "gameplay/managers/JudgementManager.h"
#include "gameplay/managers/ProgressManager.h"
#include "gameplay/managers/StateManager.h"
#include "gameplay/managers/StoryboardManager.h"
#include "services/global/GlobalSettings.h"

namespace ORVANE::Gameplay::Managers {
namespace {

// These values belong to no instance, so a new LevelManager finds what PrepareMusic left here.
// musicLength is in seconds, the unit it is compared in against ProgressManager::NowTime. OnAwake
// recomputes only musicLength; nowBpm and bpmDuringTime carry over from the previous play until
// UpdateBpm changes them.
struct SharedState {
    std::shared_ptr<Data::LevelData> levelData;
    std::shared_ptr<Tolvex::Audio::AudioSample> musicSample;
    std::shared_ptr<Tolvex::Audio::SampleTrack> musicTrack;
    float nowBpm = 120.0f;
    float musicLength = 1.0f;
    float bpmDuringTime = 0.0f;
};

SharedState& Shared() {
    static SharedState& state = Engine::StaticReset::MakeState<SharedState>("ORVANE::Gameplay::Managers::LevelManager");
    return state;
}

// The name of a single difficulty flag as the enumeration writes it.
const char* HarderName(Data::LevelHarder harder) {
    // A combination of flags or an unlisted value falls to the default and gives null, which
    // FillHeadUpDisplay treats as having no valid column.
    switch (harder) {
    case Data::LevelHarder::Easy:
        return "Easy";
    case Data::LevelHarder::Parallel:
        return "Parallel";
    case Data::LevelHarder::Rhythm:
        return "Rhythm";
    case Data::LevelHarder::Havoc:
        return "Havoc";
    case Data::LevelHarder::Error:
        return "Error";
    case Data::LevelHarder::Test:
        return "Test";
    default:
        return nullptr;
    }
}

// The last moment a note of the chart needs: the song length of a level without music.
float LastNoteEnd(const Data::ChartData& chart) {
    float end = 0.0f;
    // Lets the first note set the end even when its time is negative; starting from 0 alone would
    // hide that. Without notes the result is 0.
    bool any = false;
    if (chart.Tracks) {
        for (const auto& track : *chart.Tracks) {
            if (!track || !track->Notes) {
                continue;
            }
            for (const auto& note : *track->Notes) {
                if (note) {
                    // Hold time counts, so the last note hit need not be the last to end: a note
                    // at 10 held for 2 ends at 12 and outlasts a plain note at 11.
                    const float noteEnd = note->HitTime + note->HoldTime;
                    end = any ? std::max(end, noteEnd) : noteEnd;
                    any = true;
                }
            }
        }
    }
    return end;
}

} // namespace

const std::shared_ptr<Data::LevelData>& LevelManager::LevelData() {
    return Shared().levelData;
}

// Replaces the level only. The sample keeps the previous level's clip until PrepareMusic runs for
// the new one.
void LevelManager::SetLevelData(std::shared_ptr<Data::LevelData> level) {
    Shared().levelData = std::move(level);
}

const std::shared_ptr<Tolvex::Audio::AudioSample>& LevelManager::MusicSample() {
    return Shared().musicSample;
}

const std::shared_ptr<Tolvex::Audio::SampleTrack>& LevelManager::MusicTrack() {
    return Shared().musicTrack;
}

float LevelManager::NowBpm() {
    return Shared().nowBpm;
}

float LevelManager::MusicLength() {
    return Shared().musicLength;
}

int LevelManager::AppliqueID() {
    static const int id = Engine::Shader::PropertyToID("_YAdded");
    return id;
}

bool LevelManager::HasLevel() {
    const LevelManager* instance = Instance();
    return instance != nullptr && instance->_levelReady;
}

Engine::Camera* LevelManager::GameCamera() {
    const LevelManager* instance = Instance();
    return instance != nullptr ? instance->mCamera.get() : nullptr;
}

Engine::Transform* LevelManager::LevelBaseTransform() {
    const LevelManager* instance = Instance();
    return instance != nullptr ? instance->mLevel.get() : nullptr;
}

Tolvex::Audio::SampleSequencer* LevelManager::MusicSequencer() {
    const LevelManager* instance = Instance();
    return instance != nullptr ? instance->mMusicSequencer.get() : nullptr;
}

Engine::Task<> LevelManager::PrepareBeforeGame(std::shared_ptr<Engine::AudioClip> clipOverride) {
    // An exception while preparing the music leaves here at once, and the storyboard is then not
    // attempted.
    co_await PrepareMusic(std::move(clipOverride));
    co_await PrepareStoryboard();
}

Engine::Task<> LevelManager::PrepareStoryboard() {
    // The local shared pointer keeps this level alive across the await, even if SetLevelData
    // replaces the shared one meanwhile.
    const auto level = Shared().levelData;
    if (level == nullptr || level->UsingChart == nullptr || level->UsingChart->Storyboards.empty()) {
        co_return;
    }
    // The result only says whether storyboard pictures were loaded; a level plays without them. A configuration
    // that cannot be read ends the preparation.
    std::exception_ptr failure;
    std::string reason;
    try {
        co_await StoryboardManager::LoadResourcesAsync(level);
    } catch (const std::exception& e) {
        failure = std::current_exception();
        reason = e.what();
    }
    // The original exception goes on to whoever awaits the preparation, after the log entry has
    // named the configuration.
    if (failure) {
        Engine::Debug::LogError("Level Manager Preparation : the storyboard configuration \"" +
                                StoryboardManager::ConfigPath(*level) + "\" cannot be read: " + reason);
        std::rethrow_exception(failure);
    }
}

Engine::Task<> LevelManager::PrepareMusic(std::shared_ptr<Engine::AudioClip> clipOverride) {
    SharedState& state = Shared();
    // Sample and track are created once and joined once. Later levels swap the clip inside the
    // same sample, so AddSample must not run again for it.
    if (state.musicSample == nullptr) {
        state.musicSample = std::make_shared<Tolvex::Audio::AudioSample>();
    }
    if (state.musicTrack == nullptr) {
        state.musicTrack = std::make_shared<Tolvex::Audio::SampleTrack>();
        state.musicTrack->AddSample(state.musicSample);
    }
    const auto level = state.levelData;
    const bool isTest = level != nullptr && level->UsingLevelHarder == Data::LevelHarder::Test;
    // A Test level without a given clip stops here, with sample and track already created. That is
    // enough for the check in OnAwake, and the sample keeps whatever clip it had.
    if (isTest && clipOverride == nullptr) {
        Engine::Debug::Log("Level Manager Preparation : AudioSample might be loaded DURING TESTPLAY.");
        co_return;
    }
    std::shared_ptr<Engine::AudioClip> clip = clipOverride;
    // A clip passed in wins over the level's own music, which is fetched only when none was given.
    if (clip == nullptr && level != nullptr) {
        clip = co_await Data::LevelDataHelper::GetFullMusicAsync(level);
    }
    // Compares the clip objects themselves, not their content. A null clip never counts as already
    // loaded, so it goes on and replaces the previous music.
    if (clip != nullptr && clip == state.musicSample->AudioClip()) {
        Engine::Debug::Log("Level Manager Preparation : AudioSample was loaded BEFORE NOW.");
        co_return;
    }
    const auto track = state.musicTrack;
    // The track lets go of the old clip before its asset is unloaded below, and the switch brings
    // the coroutine back to the main thread for that step.
    co_await track->Unload();
    co_await Engine::SwitchToMainThread();
    // Must precede SetAudioClip, which makes the sample forget the old clip. For a Test level the
    // old asset is left loaded. A failed unload is only logged, and the new music still loads.
    if (const auto& old = state.musicSample->AudioClip(); old != nullptr && !isTest) {
        try {
            Engine::Resources::UnloadAsset(old.get());
            Engine::Debug::Log("Level Manager Preparation : The last audioSample is unloaded.");
        } catch (const std::exception& e) {
            Engine::Debug::Log("Level Manager Preparation : The last audioSample is failed to unload.");
            Engine::Debug::LogException(e);
        }
    }
    state.musicSample->SetAudioClip(clip);
    state.musicSample->SetVolume(Global::GlobalSettings::CurrentSettings().MusicVolume);
    co_await track->Load();
    co_await Engine::SwitchToMainThread();
    Engine::Debug::Log("Level Manager Preparation : AudioSample is loaded NOW.");
}

void LevelManager::OnAwake() {
    // A second LevelManager stops here with _levelReady still false, so its Start and Update do
    // nothing either.
    if (Instance() != this) {
        return;
    }
    SharedState& state = Shared();
    if (state.levelData == nullptr || state.levelData->UsingChart == nullptr || state.musicTrack == nullptr ||
        state.musicSample == nullptr) {
        Engine::Debug::LogWarning("Level Manager : no level is prepared; leaving the game scene.");
        const std::string scene = SceneToGo().Name;
        if (Engine::SceneManager::IsRegistered(scene)) {
            Engine::SceneManager::LoadSceneAsync(scene);
        }
        return;
    }
    _levelReady = true;
    Tolvex::Audio::TolAudio::ReloadForEngine();
    if (mMusicSequencer) {
        mMusicSequencer->SetTrack(state.musicTrack);
    }
    FillHeadUpDisplay(*state.levelData);

    const auto& clip = state.musicSample->AudioClip();
    // The frequency check also guards the division. For example, 5292000 samples at 44100 Hz give
    // 120 seconds.
    if (clip != nullptr && clip->frequency() > 0) {
        state.musicLength = static_cast<float>(clip->samples()) / static_cast<float>(clip->frequency());
    } else {
        state.musicLength = LastNoteEnd(*state.levelData->UsingChart);
    }

    const auto& settings = Global::GlobalSettings::CurrentSettings();
    if (mVideoMusicSource) {
        mVideoMusicSource->SetVolume(settings.UIVolume);
    }
    if (HitEffectManager* effects = HitEffectManager::Instance()) {
        effects->HitFxSize = settings.HitFxSize;
    }
    if (mBackGroundApplique) {
        // The renderer gets its own copy, so the value UpdateBpm writes each frame does not end up
        // in the shared material.
        if (auto shared = mBackGroundApplique->sharedMaterial()) {
            mBackGroundApplique->SetMaterial(Engine::Material::Copy(*shared));
        }
    }
}

void LevelManager::FillHeadUpDisplay(const Data::LevelData& level) {
    const auto type = static_cast<int>(level.backGroundType);
    if (mBackGround) {
        // The type serves directly as an index. Outside the list the first background is used, or
        // no sprite when the list is empty.
        if (type >= 0 && type < static_cast<int>(backGroundTextures.size())) {
            mBackGround->SetSprite(backGroundTextures[static_cast<size_t>(type)]);
        } else {
            Engine::Debug::LogWarning("Level Manager : the level's background type " + std::to_string(type) +
                                      " has no background; the first one is shown.");
            mBackGround->SetSprite(backGroundTextures.empty() ? nullptr : backGroundTextures.front());
        }
    }
    if (mMusicName) {
        mMusicName->SetText(level.musicName);
    }
    const char* harderName = HarderName(level.UsingLevelHarder);
    int column = -1;
    try {
        // Index may throw for a difficulty without a column; that case is folded into -1 and
        // handled with the other invalid ones.
        column = Data::LevelDataHelper::Index(level.UsingLevelHarder);
    } catch (const std::exception&) {
        column = -1;
    }
    const bool columnValid = harderName != nullptr && column >= 0;
    // Text and badge are checked separately because their lists may differ in length. With column
    // 2, two difficulties and five badges, the text ends in a question mark while the badge is
    // still levelHarderTextures[2].
    const bool difficultyValid = columnValid && column < static_cast<int>(level.levelDifficulty.size());
    const bool badgeValid = columnValid && column < static_cast<int>(levelHarderTextures.size());
    if (!difficultyValid || !badgeValid) {
        Engine::Debug::LogWarning(
            "Level Manager : the level \"" + level.identifier + "\" has no difficulty entry for " +
            std::to_string(static_cast<int>(level.UsingLevelHarder)) + "; a neutral badge is shown.");
    }
    if (mLevelHarder) {
        if (difficultyValid) {
            mLevelHarder->SetText(
                std::string(harderName) + " " +
                Data::LevelDataHelper::GetDifficultyName(level.levelDifficulty[static_cast<size_t>(column)]));
        } else {
            mLevelHarder->SetText(harderName != nullptr ? std::string(harderName) + " ?" : std::string("?"));
        }
    }
    if (mLevelHarderImage) {
        mLevelHarderImage->SetSprite(badgeValid ? levelHarderTextures[static_cast<size_t>(column)]
                                                : neutralBadgeTexture);
    }
}

void LevelManager::Start() {
    if (!_levelReady) {
        return;
    }
    // Needs no null check, since _levelReady is set only after OnAwake has found both level and
    // chart.
    const auto& chart = Shared().levelData->UsingChart;
    if (InstantiateManager* builder = InstantiateManager::Instance()) {
        builder->Init(*chart, mLevel.get());
    }
    if (CameraManager* camera = CameraManager::Instance()) {
        camera->Init(chart->Camera);
    }
    // Comes last, so play begins with the tracks built and the camera set up.
    if (StateManager* state = StateManager::Instance()) {
        state->StartGame();
    }
}

void LevelManager::Update() {
    if (_levelReady) {
        FrameStep();
    }
}

void LevelManager::FrameStep() {
    ProgressManager::OnUpdate();
    // The frame that starts the routine skips the rest of the loop. Once _gameOvered is set, later
    // frames fail this test and run in full, so notes are still updated during the closing wait.
    if (ProgressManager::NowTime() > Shared().musicLength && !_gameOvered) {
        StartRoutine(CO_GameOver());
        return;
    }
    UpdateBpm();
    UpdateTimeBar();
    // Tracks must hold no null pointers. All tracks move before the camera and the touches, so
    // touches are judged against this frame's positions.
    for (Controls::TrackControl* track : Tracks) {
        track->UpdateTrack();
    }
    if (CameraManager* camera = CameraManager::Instance()) {
        camera->OnUpdate();
    }
    if (JudgementManager* judgement = JudgementManager::Instance()) {
        judgement->OnUpdate();
    }
    // A separate loop after the judgement, so the notes update with the hits this frame's touches
    // have just made.
    for (Controls::TrackControl* track : Tracks) {
        track->UpdateNotes();
    }
    HapticManager::OnUpdate();
}

void LevelManager::UpdateBpm() {
    SharedState& state = Shared();
    const auto& groups = state.levelData->UsingChart->BpmGroups;
    const float now = ProgressManager::NowTime();
    if (groups) {
        // Duration acts as the group's end time on the song clock, so groups must be in ascending
        // order. With ends 10 and 30 and tempos 120 and 180, a time of 12 skips the first and sets
        // 180. The search resumes at _bpmIndex and never returns to an earlier group; past the
        // last end the tempo stays as it was.
        for (int i = _bpmIndex; i < static_cast<int>(groups->size()); ++i) {
            const auto& group = (*groups)[static_cast<size_t>(i)];
            if (group && group->Duration >= now) {
                state.nowBpm = group->TargetBpm;
                _bpmIndex = i;
                break;
            }
        }
    }
    auto write = [&] {
        if (mBackGroundApplique) {
            if (auto material = mBackGroundApplique->material()) {
                material->SetFloat(AppliqueID(), state.bpmDuringTime);
            }
        }
    };
    if (StateManager::IsPlaying()) {
        // The overlay value advances with tempo, not just time: a frame of 0.016 s at 120 adds
        // 0.00192.
        state.bpmDuringTime += Engine::Time::smoothDeltaTime() * state.nowBpm / 1000.0f;
        write();
    } else if (state.bpmDuringTime > 1000000.0f) {
        // Large floats are coarse: near 1000000 neighbouring values lie 0.0625 apart, far more
        // than one frame adds. Keeping only the fraction, so 1000000.5 becomes 0.5, restores the
        // precision. It happens only outside play, so the value does not jump during a song.
        state.bpmDuringTime = std::fmod(state.bpmDuringTime, 1.0f);
        write();
    }
}

void LevelManager::UpdateTimeBar() {
    if (mProgressBar) {
        // The clamp keeps the bar empty while the clock is below zero and full once it runs past
        // the end.
        mProgressBar->SetFillAmount(std::clamp(ProgressManager::NowTime() / Shared().musicLength, 0.0f, 1.0f));
    }
}

Engine::Routine LevelManager::CO_GameOver() {
    // Set before the wait, so the frames of those three seconds do not start the routine again.
    _gameOvered = true;
    // The result screen takes the level and ScoreManager's CurrentScoreRecord (still counting the last misses during
    // the wait) from here.
    co_await Engine::WaitForSeconds{3.0f};
    _resultRequested = true;
}

} // namespace ORVANE::Gameplay::Managers
