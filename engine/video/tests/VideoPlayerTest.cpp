/*
 * Steps a video player by hand and checks the pictures, sound and events it gives. SetUp builds a
 * scene with one player and one speaker, and Listen notes events with their game time, so tests
 * compare times on the game clock and not on a wall clock. Play only asks for a start: tests step
 * until isPlaying() turns true and measure from the recorded "started" time. Pictures are checked
 * by colour, apart from the frame number the player reports, and sound is pulled from the mixer by
 * Rms.
 */
#include "engine/video/VideoPlayer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/AudioSettings.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Config.h"
#include "engine/core/GameObject.h"
#include "engine/resources/Texture2D.h"
#include "engine/testing/EngineFixture.h"
#include "engine/time/Time.h"
#include "engine/video/VideoClip.h"
#include "engine/video/tests/TestClip.h"

namespace Engine {
namespace {

using Testing::TestClip;

// What a player raised, with the game time it happened at.
struct Raised {
    std::string event;
    double time = 0;
    int64_t frame = 0;
};

class VideoPlayerTest : public Testing::EngineFixture {
protected:
    void SetUp() override {
        // With the manual device, sound is mixed when Rms asks for it, so the measured samples do
        // not depend on real time.
        AudioSettings::UseManualDevice(true);
        // Turns on decoding for a run without a window. With "false" the player still keeps time
        // and raises events but has no texture, as a later test checks.
        Config::Set(VideoPlayer::kDecodeHeadlessSetting, "true");
        folder = TestClip::Folder(::testing::UnitTest::GetInstance()->current_test_info()->name());
        file = folder / "Colours.webm";
        TestClip::Write(file);
        LoadScene("Video", [] {
            GameObject* object = GameObject::Create("Screen");
            auto* player = object->AddComponent<VideoPlayer>();
            // Both components stay idle, so a test can set clip, speed and frame before anything
            // starts.
            player->SetPlayOnAwake(false);
            GameObject::Create("Speaker")->AddComponent<AudioSource>()->SetPlayOnAwake(false);
        });
        player = GameObject::Find("Screen")->GetComponent<VideoPlayer>();
        speaker = GameObject::Find("Speaker")->GetComponent<AudioSource>();
        Listen(*player);
    }

    void Listen(VideoPlayer& p) {
        // Builds a handler for one event name. The name is captured by value because the handler
        // lives on in the player after Listen has returned.
        auto record = [this](const std::string& name) {
            return [this, name](VideoPlayer& source) {
                raised.push_back({name, Time::timeAsDouble(), source.frame()});
            };
        };
        p.prepareCompleted += record("prepareCompleted");
        p.started += record("started");
        p.loopPointReached += record("loopPointReached");
        p.errorReceived += [this](VideoPlayer& source, const std::string& message) {
            raised.push_back({"errorReceived", Time::timeAsDouble(), source.frame()});
            errors.push_back(message);
        };
    }

    // Times come back in the order the events were raised, so entry 0 is the first one and the
    // size tells how often the event came.
    std::vector<double> TimesOf(const std::string& event) const {
        std::vector<double> times;
        for (const Raised& r : raised) {
            if (r.event == event) {
                times.push_back(r.time);
            }
        }
        return times;
    }

    // The frame the picture shows, told by its colour.
    int64_t PictureFrame() const { return player->texture() ? TestClip::FrameOf(player->texture()->pixels()) : -1; }

    // Mixes the next stretch of sound and gives its loudness. The buffer holds two interleaved
    // channels; the loop steps by 2 and sums the first channel only, which is why the sum is
    // divided by frames and not by out.size(). Each call moves the mixer on, so calls in a row
    // hear successive sound.
    static double Rms(int frames) {
        std::vector<float> out(static_cast<size_t>(frames) * 2);
        EXPECT_EQ(AudioSettings::RenderManual(out.data(), frames), frames);
        double sum = 0;
        for (size_t i = 0; i < out.size(); i += 2) {
            sum += static_cast<double>(out[i]) * out[i];
        }
        return std::sqrt(sum / frames);
    }

    std::filesystem::path folder;
    std::filesystem::path file;
    VideoPlayer* player = nullptr;
    AudioSource* speaker = nullptr;
    std::vector<Raised> raised;
    std::vector<std::string> errors;
};

TEST_F(VideoPlayerTest, PassesEndOnTimeOnTheManualClock) {
    struct Case {
        const char* name;
        float speed;
        int64_t startFrame;
        bool looping;
        double seconds;
        // The clip has 50 frames at 25 per second, so a whole pass takes 2 s. At double speed it
        // takes 1 s, and from frame 25 the remaining 25 frames take 1 s. Looping for 5 s passes
        // the end at 2 s and 4 s; the next end, at 6 s, is out of reach.
        std::vector<double> loopPoints; // seconds after `started`
    };
    const Case cases[] = {
        {"whole pass", 1.0f, 0, false, 3.0, {2.0}},
        {"double speed", 2.0f, 0, false, 3.0, {1.0}},
        {"from frame 25", 1.0f, 25, false, 3.0, {1.0}},
        {"looping", 1.0f, 0, true, 5.0, {2.0, 4.0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The player is shared by the cases. Stop drops its preparation, so each case prepares
        // anew, and the cleared list lets the counts below start from zero.
        player->Stop();
        raised.clear();
        player->SetClip(VideoClip::FromFile(file));
        player->SetPlaybackSpeed(c.speed);
        player->SetLooping(c.looping);
        player->SetFrame(c.startFrame);
        player->Play();
        // Play must not start within the call itself; the start comes in one of the following
        // steps.
        EXPECT_FALSE(player->isPlaying());
        ASSERT_TRUE(StepUntil([&] { return player->isPlaying(); }, 10));
        ASSERT_EQ(TimesOf("started").size(), 1u);
        const double start = TimesOf("started")[0];
        EXPECT_EQ(TimesOf("prepareCompleted").size(), 1u);
        EXPECT_EQ(player->frame(), c.startFrame);
        EXPECT_EQ(PictureFrame(), c.startFrame);

        host.StepSeconds(c.seconds);
        std::vector<double> loops = TimesOf("loopPointReached");
        ASSERT_EQ(loops.size(), c.loopPoints.size());
        for (size_t i = 0; i < loops.size(); ++i) {
            // An event can only be raised on a step, so it may come up to a sixtieth of a second
            // after the exact end; 1e-6 covers rounding.
            EXPECT_NEAR(loops[i] - start, c.loopPoints[i], 1.0 / 60 + 1e-6);
        }
        EXPECT_EQ(player->isPlaying(), c.looping);
        if (!c.looping) {
            // The last picture stays.
            EXPECT_EQ(player->frame(), 49);
            EXPECT_EQ(PictureFrame(), 49);
        }
        EXPECT_TRUE(errors.empty());
    }
}

TEST_F(VideoPlayerTest, ShowsTheDueFrameAsTimeGoesOnAndAfterSeeks) {
    player->SetClip(VideoClip::FromFile(file));
    player->Play();
    ASSERT_TRUE(StepUntil([&] { return player->isPlaying(); }, 10));
    for (int i = 0; i < 40; ++i) {
        Step(3);
        // Frame n is due from n / 25 s on. The 1e-9 keeps a product that rounding leaves just
        // under a whole number, such as 2.9999999999 for 3, from falling back to the frame before.
        const int64_t due = static_cast<int64_t>(std::floor(player->time() * 25 + 1e-9));
        // The loop runs for about the length of the clip, so the due number can reach 50; the
        // player stays on the last frame, 49.
        ASSERT_EQ(player->frame(), std::min<int64_t>(due, 49));
        ASSERT_EQ(PictureFrame(), player->frame()) << "at " << player->time() << " s";
    }
    // Seeks while playing and while paused, backwards and across key frames.
    player->Pause();
    // Covers a jump forward, one back, and the step from 19 to 20, which crosses a key frame. One
    // step must be enough to show the new picture, even while paused.
    for (int64_t target : {37, 3, 19, 20}) {
        SCOPED_TRACE(target);
        player->SetFrame(target);
        Step();
        EXPECT_EQ(player->frame(), target);
        EXPECT_EQ(PictureFrame(), target);
    }
    player->Play();
    // A frame lasts 0.04 s, longer than one step, so frame 12 is still the due one after stepping
    // once.
    player->SetFrame(12);
    Step();
    EXPECT_EQ(PictureFrame(), 12);
}

TEST_F(VideoPlayerTest, SoundPlaysThroughTheTargetSourceAtItsVolumeAndIsMutedAtOtherSpeeds) {
    player->SetClip(VideoClip::FromFile(file));
    player->SetAudioOutputMode(VideoAudioOutputMode::AudioSource);
    player->SetTargetAudioSource(0, speaker);
    speaker->SetVolume(0.5f);
    player->Play();
    ASSERT_TRUE(StepUntil([&] { return player->isPlaying(); }, 10));
    EXPECT_TRUE(speaker->isPlaying());
    // Expected loudness of the clip's sine tone at full volume; the volume of the source scales it
    // in proportion.
    const double tone = TestClip::kToneAmplitude / std::sqrt(2.0);
    EXPECT_NEAR(Rms(4800), 0.5 * tone, 0.1 * 0.5 * tone);

    speaker->SetVolume(1.0f);
    EXPECT_NEAR(Rms(4800), tone, 0.1 * tone);

    player->Pause();
    Rms(256); // what was mixed before the pause
    EXPECT_LT(Rms(4800), 1e-4);
    player->Play();
    EXPECT_NEAR(Rms(4800), tone, 0.1 * tone);

    player->SetPlaybackSpeed(2.0f);
    Rms(256);
    // Away from normal speed the sound is silent while the pictures go on, so isPlaying() must
    // still be true.
    EXPECT_LT(Rms(4800), 1e-4);
    EXPECT_TRUE(player->isPlaying());

    // Straight to the mixer.
    player->Stop();
    player->SetAudioOutputMode(VideoAudioOutputMode::Direct);
    player->SetPlaybackSpeed(1.0f);
    player->Play();
    ASSERT_TRUE(StepUntil([&] { return player->isPlaying(); }, 10));
    // In direct mode the speaker takes no part, so the tone heard next cannot have come through
    // it.
    EXPECT_FALSE(speaker->isPlaying());
    EXPECT_NEAR(Rms(4800), tone, 0.1 * tone);
}

TEST_F(VideoPlayerTest, DisablingStopsAndStopRewinds) {
    player->SetClip(VideoClip::FromFile(file));
    player->Play();
    ASSERT_TRUE(StepUntil([&] { return player->isPlaying(); }, 10));
    Step(30);
    player->gameObject()->SetActive(false);
    EXPECT_FALSE(player->isPlaying());
    EXPECT_FALSE(player->isPrepared());
    EXPECT_EQ(player->frame(), -1);
    player->gameObject()->SetActive(true);
    // Long enough for a whole pass of the clip. Had activation resumed playback, a loop point
    // would have been recorded.
    Step(150);
    EXPECT_TRUE(TimesOf("loopPointReached").empty());

    player->Play();
    ASSERT_TRUE(StepUntil([&] { return player->isPlaying(); }, 10));
    EXPECT_EQ(PictureFrame(), 0);
    Step(20);
    player->Stop();
    EXPECT_FALSE(player->isPlaying());
    EXPECT_FALSE(player->isPrepared());
    EXPECT_EQ(player->frame(), -1);
    EXPECT_EQ(player->time(), 0);
    player->Play();
    ASSERT_TRUE(StepUntil([&] { return player->isPlaying(); }, 10));
    EXPECT_EQ(player->frame(), 0);
    // One start before disabling, one after enabling again and one after Stop.
    EXPECT_EQ(TimesOf("started").size(), 3u);
}

TEST_F(VideoPlayerTest, PlayOnAwakeStartsWhenTheObjectIsActivated) {
    GameObject* object = player->gameObject();
    // Switched off first, so that the later activation is what triggers the start with the
    // settings made in between.
    object->SetActive(false);
    player->SetPlayOnAwake(true);
    player->SetClip(VideoClip::FromFile(file));
    player->SetPlaybackSpeed(1.5f);
    player->SetFrame(5);
    object->SetActive(true);
    // Asking again while the clip is still being prepared must not begin a second preparation or
    // lose the frame; hence exactly one of each event below.
    player->Play();
    player->SetFrame(5);
    ASSERT_TRUE(StepUntil([&] { return player->isPlaying(); }, 10));
    EXPECT_EQ(PictureFrame(), 5);
    EXPECT_EQ(TimesOf("prepareCompleted").size(), 1u);
    EXPECT_EQ(TimesOf("started").size(), 1u);
}

TEST_F(VideoPlayerTest, WithoutDecodingTimeFramesAndEventsRunTheSame) {
    Config::Set(VideoPlayer::kDecodeHeadlessSetting, "false");
    player->SetClip(VideoClip::FromFile(file));
    player->SetLooping(true);
    player->Play();
    ASSERT_TRUE(StepUntil([&] { return player->isPlaying(); }, 10));
    const double start = TimesOf("started")[0];
    Step(30);
    // Thirty steps are half a second: 0.5 * 25 = 12.5, so frame 12 is showing.
    EXPECT_EQ(player->frame(), 12);
    // Brings the total to about 5.1 s, past the ends at 2 s and 4 s but short of the one at 6 s.
    host.StepSeconds(4.6);
    std::vector<double> loops = TimesOf("loopPointReached");
    ASSERT_EQ(loops.size(), 2u);
    EXPECT_NEAR(loops[0] - start, 2.0, 1.0 / 60 + 1e-6);
    EXPECT_NEAR(loops[1] - start, 4.0, 1.0 / 60 + 1e-6);
    EXPECT_EQ(player->texture(), nullptr);
}

TEST_F(VideoPlayerTest, GameTimeFollowsTheTimeScaleAndUnscaledTimeDoesNot) {
    Time::SetTimeScale(0.5f);
    for (auto mode : {VideoTimeUpdateMode::GameTime, VideoTimeUpdateMode::UnscaledGameTime}) {
        SCOPED_TRACE(mode == VideoTimeUpdateMode::GameTime ? "game time" : "unscaled game time");
        player->Stop();
        raised.clear();
        player->SetClip(VideoClip::FromFile(file));
        player->SetTimeUpdateMode(mode);
        player->Play();
        ASSERT_TRUE(StepUntil([&] { return player->isPlaying(); }, 10));
        // Both modes are timed on the unscaled clock. At time scale 0.5 the 2 s clip then takes 4
        // s in game time and 2 s in unscaled time.
        const double start = Time::unscaledTimeAsDouble();
        // The limit of 400 steps leaves room for the slower case, which needs about 240.
        ASSERT_TRUE(StepUntil([&] { return !player->isPlaying(); }, 400));
        const double seconds = Time::unscaledTimeAsDouble() - start;
        EXPECT_NEAR(seconds, mode == VideoTimeUpdateMode::GameTime ? 4.0 : 2.0, 1.0 / 60 + 1e-6);
    }
}

TEST_F(VideoPlayerTest, BadFilesRaiseOneErrorEachAndNeverPlay) {
    const std::string bytes = TestClip::Bytes(file);
    std::ofstream(folder / "half.webm", std::ios::binary) << bytes.substr(0, bytes.size() / 2);
    std::ofstream(folder / "text.webm") << "not a video";
    std::ofstream(folder / "wide.webm", std::ios::binary) << TestClip::TooWide(bytes);
    // A clip that probed well, whose file is gone by the time it plays.
    std::filesystem::copy_file(file, folder / "gone.webm");
    // Probed while the file still exists, so the clip itself is valid and the failure has to come
    // up in the player.
    auto gone = VideoClip::FromFile(folder / "gone.webm");
    std::filesystem::remove(folder / "gone.webm");
    for (const auto& clip :
         {VideoClip::FromFile(folder / "missing.webm"), VideoClip::FromFile(folder / "half.webm"),
          VideoClip::FromFile(folder / "text.webm"), VideoClip::FromFile(folder / "wide.webm"), gone}) {
        SCOPED_TRACE(clip->originalPath().string());
        raised.clear();
        errors.clear();
        // The clips were made before the loop began, so the clearing drops anything logged while
        // probing and the count below covers the player alone.
        log.Clear();
        player->SetClip(clip);
        player->Play();
        bool everPlayed = false;
        // Keeps stepping after the first error, to show that the player neither starts late nor
        // raises the same error again.
        for (int i = 0; i < 60; ++i) {
            Step();
            everPlayed = everPlayed || player->isPlaying();
        }
        EXPECT_FALSE(everPlayed);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_FALSE(errors[0].empty());
        EXPECT_EQ(log.Count(LogType::Error), 1u);
        EXPECT_TRUE(TimesOf("started").empty());
    }
}

} // namespace
} // namespace Engine
