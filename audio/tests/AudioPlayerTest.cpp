/*
 * Checks how an AudioPlayer component turns its clip into a library handle, plays it and gives it
 * back. Each test builds a scene with one player through MakePlayer, which returns after the load
 * has been logged and its main-thread part has had a frame to run. The tests then read the calls
 * noted by the recording library, so no sound is needed.
 */
#include "audio/AudioPlayer.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "audio/testing/RecordingTolAudio.h"
#include "audio/tests/AudioFixture.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/tasks/ThreadPool.h"

namespace Tolvex::Audio {
namespace {

using Testing::RecordingTolAudio;

class AudioPlayerTest : public Testing::AudioFixture {
protected:
    void SetUp() override { RecordingTolAudio::Install(); }

    AudioPlayer* MakePlayer(std::shared_ptr<::Engine::AudioClip> clip, bool playOnAwake) {
        LoadScene("Player", [clip, playOnAwake] {
            auto* player = ::Engine::GameObject::Create("Player")->AddComponent<AudioPlayer>();
            player->SetAudioClip(clip);
            player->SetPlayOnAwake(playOnAwake);
            player->SetVolume(0.5f);
        });
        // The lambda keeps its own pointer to the player, so the component is looked up by name
        // after the scene is loaded.
        auto* player = ::Engine::GameObject::Find("Player")->GetComponent<AudioPlayer>();
        EXPECT_TRUE(RunUntil([this] { return log.Contains("samples are loaded into our audio clip"); }));
        // The load ends on a worker, which then hands the rest of the start to the main thread.
        EXPECT_TRUE(::Engine::ThreadPool::WaitIdle());
        // This frame runs what the worker handed over, so a play made on awake is already recorded
        // when the caller looks.
        Step();
        return player;
    }

    static std::shared_ptr<::Engine::AudioClip> Clip() { return ::Engine::AudioClip::Create("clip", 100, 1, 48000); }
};

TEST_F(AudioPlayerTest, PlaysOnAwakeOnceLoaded) {
    AudioPlayer* player = MakePlayer(Clip(), true);
    EXPECT_NE(player->audioData(), TolAudio::NullAudio());
    EXPECT_TRUE(log.Contains("In total 1000 samples are loaded into our audio clip"));
    const auto plays = RecordingTolAudio::CallsOf("Play");
    ASSERT_EQ(plays.size(), 1u);
    // Recorded arguments are doubles, so the handle is compared by its id; 0.5 is the volume that
    // MakePlayer set.
    EXPECT_EQ(plays[0].args,
              (std::vector<double>{static_cast<double>(RecordingTolAudio::Id(player->audioData())), 0.5, 1, 0xFFFF}));
}

TEST_F(AudioPlayerTest, WithoutPlayOnAwakeEachPlayStartsAVoice) {
    AudioPlayer* player = MakePlayer(Clip(), false);
    EXPECT_EQ(RecordingTolAudio::Count("Play"), 0u);
    player->Play();
    player->Play();
    EXPECT_EQ(RecordingTolAudio::Count("Play"), 2u);
}

TEST_F(AudioPlayerTest, WithoutAClipTheZeroHandleIsLoggedAndPlayed) {
    AudioPlayer* player = MakePlayer(nullptr, true);
    EXPECT_EQ(player->audioData(), TolAudio::NullAudio());
    EXPECT_TRUE(log.Contains("In total 0 samples are loaded into our audio clip"));
    const auto plays = RecordingTolAudio::CallsOf("Play");
    ASSERT_EQ(plays.size(), 1u);
    // A missing clip does not suppress the play on awake: the call is still made, with id 0.
    EXPECT_EQ(plays[0].args[0], 0);
}

TEST_F(AudioPlayerTest, DestroyingThePlayerReleasesItsHandle) {
    AudioPlayer* player = MakePlayer(Clip(), false);
    // The id is taken while the player still exists, because it cannot be asked after the
    // destruction.
    const double id = static_cast<double>(RecordingTolAudio::Id(player->audioData()));
    ::Engine::Destroy(player->gameObject());
    Step();
    const auto releases = RecordingTolAudio::CallsOf("ReleaseAudio");
    ASSERT_EQ(releases.size(), 1u);
    EXPECT_EQ(releases[0].args[0], id);
}

} // namespace
} // namespace Tolvex::Audio
