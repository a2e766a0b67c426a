#pragma once

#include <memory>
#include <vector>

#include "data/levels/LevelData.h"
#include "engine/core/Object.h"
#include "engine/tasks/Routine.h"
#include "engine/tasks/Task.h"
#include "services/utils/singleton/ComponentSingleton.h"

namespace Engine {
class AudioClip;
class AudioSource;
class Camera;
class MeshRenderer;
class Sprite;
class SpriteRenderer;
class Transform;
namespace UI {
class Image;
class Text;
} // namespace UI
} // namespace Engine

namespace Tolvex::Audio {
class AudioSample;
class SampleSequencer;
class SampleTrack;
} // namespace Tolvex::Audio

namespace ORVANE::Gameplay::Controls {
class TrackControl;
}

namespace ORVANE::Gameplay::Managers {

// The central component of the game scene: it prepares the level's music before the scene opens, sets the scene
// up from the chosen level, runs the one per-frame loop of play in a fixed order (clock, game over, tempo and time
// bar, tracks, camera, touches, notes, haptics) and hands the level and its score record over when the song ends.
//
// Its statics live for the process: the music loaded for a level stays loaded across restarts until another
// level's music replaces it. A scene entered without a level (or without prepared music) loads its return scene
// and builds nothing; every game-scene component then stays idle (HasLevel is false).
class LevelManager : public Utils::Singleton::ComponentSingleton<LevelManager> {
public:
    static constexpr int kExecutionOrder = -100;

    // The level being played (none outside play); its UsingChart is the chart in use.
    static const std::shared_ptr<Data::LevelData>& LevelData();
    static void SetLevelData(std::shared_ptr<Data::LevelData> level);
    static const std::shared_ptr<Tolvex::Audio::AudioSample>& MusicSample();
    static const std::shared_ptr<Tolvex::Audio::SampleTrack>& MusicTrack();
    static float NowBpm();
    static float MusicLength();
    static int AppliqueID();

    // The live scene's level manager has its level and builds the scene from it.
    static bool HasLevel();

    // Loads the music (unless already loaded) and the storyboard resources of LevelData.
    static Engine::Task<> PrepareBeforeGame(std::shared_ptr<Engine::AudioClip> clipOverride = nullptr);
    static Engine::Task<> PrepareStoryboard();

    // The live instance's scene references.
    static Engine::Camera* GameCamera();
    static Engine::Transform* LevelBaseTransform();
    static Tolvex::Audio::SampleSequencer* MusicSequencer();

    // Scene references (set by the scene builder).
    Engine::Ref<Engine::Transform> mLevel;
    Engine::Ref<Tolvex::Audio::SampleSequencer> mMusicSequencer;
    Engine::Ref<Engine::AudioSource> mVideoMusicSource;
    Engine::Ref<Engine::Camera> mCamera;
    // The background and its tempo-pulsed overlay ("_YAdded") sit behind the tracks in the camera rig, since the
    // UI draws over the scene.
    Engine::Ref<Engine::MeshRenderer> mBackGroundApplique;
    Engine::Ref<Engine::SpriteRenderer> mBackGround;
    Engine::Ref<Engine::UI::Image> mProgressBar;
    Engine::Ref<Engine::UI::Text> mMusicName;
    Engine::Ref<Engine::UI::Text> mLevelHarder;
    Engine::Ref<Engine::UI::Image> mLevelHarderImage;
    std::vector<std::shared_ptr<Engine::Sprite>> backGroundTextures;
    std::vector<std::shared_ptr<Engine::Sprite>> levelHarderTextures;
    // Shown when a level names a difficulty column or background that has no sprite.
    std::shared_ptr<Engine::Sprite> neutralBadgeTexture;

    // The tracks in chart order, filled by the level builder.
    std::vector<Controls::TrackControl*> Tracks;
    bool GameOvered() const { return _gameOvered; }
    // The game-over wait is over and the result screen takes the level and its record.
    bool ResultRequested() const { return _resultRequested; }

    // The per-frame loop (also run by benchmarks on a built scene).
    void FrameStep();
    void UpdateBpm();
    void UpdateTimeBar();

protected:
    void OnAwake() override;
    void Start() override;
    void Update() override;

private:
    static Engine::Task<> PrepareMusic(std::shared_ptr<Engine::AudioClip> clipOverride);
    Engine::Routine CO_GameOver();
    void FillHeadUpDisplay(const Data::LevelData& level);

    bool _levelReady = false;
    bool _gameOvered = false;
    bool _resultRequested = false;
    int _bpmIndex = 0;
};

} // namespace ORVANE::Gameplay::Managers
