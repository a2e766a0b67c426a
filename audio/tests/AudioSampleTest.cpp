/*
 * Checks the life of an AudioSample: choosing a source, loading it into a library handle, playing,
 * pausing and seeking, and releasing the handle. The library is a recording one whose clock is set
 * by the test, so start times and play times are exact numbers. Addresses go through the shared
 * AudioPool, whose downloader is replaced by one that answers with downloadedClip. Most playing
 * tests start from Loaded, which clears the call record after the load.
 */
#include "audio/AudioSample.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "audio/AudioPool.h"
#include "audio/testing/RecordingTolAudio.h"
#include "audio/tests/AudioFixture.h"
#include "engine/audio/AudioClip.h"
#include "engine/resources/Resources.h"

namespace Tolvex::Audio {
namespace {

using Testing::RecordingTolAudio;

class AudioSampleTest : public Testing::AudioFixture {
protected:
    void SetUp() override {
        RecordingTolAudio::Install();
        ::Engine::Resources::SetRoot(std::string(ORVANE_TEST_DIR) + "/content");
        // Samples load addresses through the singleton pool, so the replacement has to be set
        // there and not on a pool of the fixture.
        AudioPool::SingletonInstance().SetDownloader(
            [this](const std::string& url, ::Engine::AudioType, std::chrono::milliseconds) {
                downloads.push_back(url);
                ::Engine::AudioClipDownload download;
                // The answer is a success even while downloadedClip is null, which is how the case
                // of a download without a clip is made.
                download.result = ::Engine::WebRequestResult::Success;
                download.clip = downloadedClip;
                return MakeDone(download);
            });
    }

    // The parameter is taken by value so that the coroutine frame owns the download; a reference
    // could outlive the caller's local.
    static ::Engine::Task<::Engine::AudioClipDownload> MakeDone(::Engine::AudioClipDownload download) {
        co_return download;
    }

    static std::shared_ptr<::Engine::AudioClip> Clip(int frames = 480, int channels = 1, int rate = 48000) {
        return ::Engine::AudioClip::Create("clip", frames, channels, rate);
    }

    std::shared_ptr<AudioSample> Loaded(double offset = 0) {
        auto sample = std::make_shared<AudioSample>();
        sample->SetAudioClip(Clip());
        EXPECT_TRUE(Await(sample->Load()));
        sample->SetOffset(offset);
        // Forgets the calls made by the load, so tests can count from zero what they cause
        // themselves.
        RecordingTolAudio::ClearCalls();
        return sample;
    }

    std::vector<std::string> downloads;
    std::shared_ptr<::Engine::AudioClip> downloadedClip;
};

TEST_F(AudioSampleTest, NewSoundIsEmpty) {
    AudioSample sample;
    EXPECT_EQ(sample.Volume(), 1.0f);
    EXPECT_EQ(sample.Channel(), TolAudio::ChannelAutoAssign());
    // The length is NaN until something is loaded, and callers have to test for it with isnan
    // because NaN compares unequal to everything.
    EXPECT_TRUE(std::isnan(sample.Length()));
    EXPECT_FALSE(sample.IsLoaded());
    EXPECT_FALSE(sample.IsValid());
    EXPECT_EQ(sample.urlType(), AudioSample::UrlType::None);
    sample.SetOffset(1.5);
    // With no length known, the end falls back to the offset itself instead of becoming NaN.
    EXPECT_EQ(sample.OffsetEnd(), 1.5);
    EXPECT_EQ(sample.PlayTime(), 0.0);
}

TEST_F(AudioSampleTest, LoadFromAClipMakesTheHandleAndTheLength) {
    auto sample = std::make_shared<AudioSample>();
    sample->SetAudioClip(Clip(24000, 2, 48000));
    EXPECT_TRUE(sample->IsValid());
    EXPECT_TRUE(Await(sample->Load()));
    EXPECT_TRUE(sample->IsLoaded());
    // 24000 frames at 48000 per second last 0.5 s; the two channels do not double the length.
    EXPECT_DOUBLE_EQ(sample->Length(), 0.5);
    sample->SetOffset(2);
    EXPECT_DOUBLE_EQ(sample->OffsetEnd(), 2.5);
    // Loading again does nothing more.
    EXPECT_TRUE(Await(sample->Load()));
    // Two loads made one handle.
    EXPECT_EQ(RecordingTolAudio::Count("CreateAudioWithData"), 1u);
    EXPECT_EQ(log.Count(::Engine::LogType::Error), 0u);
}

TEST_F(AudioSampleTest, ChangingTheSourceReleasesTheHandleFirst) {
    auto sample = Loaded();
    const TolAudio::Handle handle = sample->Audio();
    // A new source gives up the old handle right away and does not load the new clip, so the
    // sample stays unloaded until the next Load.
    sample->SetAudioClip(Clip());
    EXPECT_FALSE(sample->IsLoaded());
    const auto releases = RecordingTolAudio::CallsOf("ReleaseAudio");
    ASSERT_EQ(releases.size(), 1u);
    EXPECT_EQ(releases[0].args[0], RecordingTolAudio::Id(handle));

    // Setting a handle directly makes the sample loaded without a Load call and clears the clip.
    // The value 99 is only a marker, since the recording library notes handles and is not asked to
    // play this one.
    sample->SetAudio(reinterpret_cast<TolAudio::Handle>(99));
    EXPECT_TRUE(sample->IsLoaded());
    EXPECT_EQ(sample->AudioClip(), nullptr);
    sample->Unload();
    sample->Unload();
    // One release is for the first handle and one for 99; the second Unload finds nothing left to
    // release.
    EXPECT_EQ(RecordingTolAudio::Count("ReleaseAudio"), 2u);
}

TEST_F(AudioSampleTest, DroppedSoundReleasesItsHandle) {
    // The returned pointer is a temporary, so the sample is destroyed at the end of this
    // statement.
    Loaded();
    EXPECT_EQ(RecordingTolAudio::Count("ReleaseAudio"), 1u);
}

TEST_F(AudioSampleTest, ClonesShareTheHandleAndReleaseItOnceWhenTheLastLetsGo) {
    auto sample = Loaded();
    sample->SetVolume(0.25f);
    sample->SetChannel(7);
    sample->SetOffset(3);
    auto clone = sample->MakeClone();
    EXPECT_EQ(clone->Audio(), sample->Audio());
    EXPECT_EQ(clone->Volume(), 0.25f);
    EXPECT_EQ(clone->Channel().index, 7);
    EXPECT_EQ(clone->Length(), sample->Length());
    // The clone takes over volume, channel and length but starts with offset 0, not 3.
    EXPECT_EQ(clone->Offset(), 0.0);

    // This gives up only the sample's share of the handle. The clone still holds it, and the
    // release comes when the clone goes.
    sample->Unload();
    EXPECT_EQ(RecordingTolAudio::Count("ReleaseAudio"), 0u);
    EXPECT_TRUE(clone->IsLoaded());
    clone.reset();
    EXPECT_EQ(RecordingTolAudio::Count("ReleaseAudio"), 1u);
}

TEST_F(AudioSampleTest, FailedLoadsLogOneLineAndGiveFalse) {
    struct Case {
        const char* name;
        std::function<void(AudioSample&)> source;
        std::string error;
        size_t downloads;
    };
    // The shared pointer keeps the object itself readable after the engine destroys it, so the
    // message can still name the clip.
    auto destroyed = Clip();
    ::Engine::Destroy(destroyed.get());
    // The messages show only the last part of a path: Sounds/none becomes none. The last field is
    // the number of downloads expected, which is 1 only for the address that goes through the
    // pool.
    const Case cases[] = {
        {"nothing", [](AudioSample&) {}, "[Sample] Both url and AudioClip are empty. Cannot be loaded.", 0},
        {"missing resource", [](AudioSample& s) { s.SetAudioClipUrlInResources("Sounds/none"); },
         "[Sample] AudioClip at url [none] cannot be loaded.", 0},
        {"download without clip", [](AudioSample& s) { s.SetAudioUrl("https://host/dir/song.ogg"); },
         "[Sample] AudioClip at url [song.ogg] cannot be loaded.", 1},
        {"destroyed clip", [destroyed](AudioSample& s) { s.SetAudioClip(destroyed); },
         "[Sample] Failed to load AudioClip [clip] into TolAudio.", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.Clear();
        downloads.clear();
        auto sample = std::make_shared<AudioSample>();
        c.source(*sample);
        EXPECT_FALSE(Await(sample->Load()));
        EXPECT_FALSE(sample->IsLoaded());
        // The pool logs an error of its own for a download without a clip, so only the last
        // message is compared.
        EXPECT_EQ(log.Messages(::Engine::LogType::Error).back(), c.error);
        EXPECT_EQ(downloads.size(), c.downloads);
    }
    RecordingTolAudio::SetCreateAudioFails(true);
    log.Clear();
    // The factory gives null when the load fails, not a sample that is unloaded.
    EXPECT_EQ(Await(AudioSample::LoadFromAudioClip(Clip())), nullptr);
    EXPECT_EQ(log.Messages(::Engine::LogType::Error),
              std::vector<std::string>{"[Sample] Failed to load AudioClip [clip] into TolAudio."});
}

TEST_F(AudioSampleTest, FactoriesLoadFromEverySource) {
    auto fromResource = Await(AudioSample::LoadFromAudioClipInResources("Sounds/tick"));
    ASSERT_NE(fromResource, nullptr);
    EXPECT_EQ(fromResource->urlType(), AudioSample::UrlType::AudioClipInResource);
    // The length comes from the clip's own rate: 80 frames at 8000 per second are 0.01 s.
    EXPECT_DOUBLE_EQ(fromResource->Length(), 80.0 / 8000.0);

    downloadedClip = Clip(100, 2);
    auto fromUrl = Await(AudioSample::LoadFromExternalUrl("file:///music/a.wav"));
    ASSERT_NE(fromUrl, nullptr);
    EXPECT_EQ(fromUrl->AudioClip(), downloadedClip);
    EXPECT_EQ(downloads, std::vector<std::string>{"file:///music/a.wav"});

    EXPECT_NE(Await(AudioSample::LoadFromAudioClip(Clip())), nullptr);
    // A null clip gives null without an error line, unlike Load on an empty sample, which logs
    // one.
    EXPECT_EQ(Await(AudioSample::LoadFromAudioClip(nullptr)), nullptr);
    EXPECT_EQ(log.Count(::Engine::LogType::Error), 0u);
}

TEST_F(AudioSampleTest, ScheduledPlayStartsAtTheTimePlusTheOffset) {
    auto sample = Loaded(2.5);
    sample->SetVolume(0.5f);
    RecordingTolAudio::SetDspTime(10.0);
    sample->PlayScheduled(11.0);
    const auto plays = RecordingTolAudio::CallsOf("PlayScheduled");
    ASSERT_EQ(plays.size(), 1u);
    // The start is the given time plus the offset, 11.0 + 2.5 = 13.5.
    EXPECT_EQ(plays[0].args, (std::vector<double>{RecordingTolAudio::Id(sample->Audio()) * 1.0, 13.5, 0.5, 1, 0xFFFF}));
    EXPECT_TRUE(sample->IsPlaying());
    // Play time is the clock minus the start, 10.0 - 13.5 = -3.5, so it is negative until the
    // sound begins.
    EXPECT_DOUBLE_EQ(sample->PlayTime(), -3.5);
    RecordingTolAudio::SetDspTime(13.5);
    EXPECT_DOUBLE_EQ(sample->PlayTime(), 0.0);
    EXPECT_TRUE(sample->IsFinished());

    // With false the offset is left out and the given time is used as it is.
    sample->PlayScheduled(20.0, false);
    EXPECT_EQ(RecordingTolAudio::CallsOf("PlayScheduled")[1].args[1], 20.0);
}

TEST_F(AudioSampleTest, PauseStopSeekAndToggleKeepThePlayTime) {
    auto sample = Loaded();
    sample->Pause();
    sample->Stop();
    // Pausing or stopping a sample that was never played makes no library call.
    EXPECT_TRUE(RecordingTolAudio::Calls().empty());

    RecordingTolAudio::SetDspTime(5.0);
    sample->PlayImmediate();
    EXPECT_EQ(RecordingTolAudio::Count("Play"), 1u);
    RecordingTolAudio::SetDspTime(6.5);
    sample->Pause();
    EXPECT_FALSE(sample->IsPlaying());
    // Started at 5.0 and paused at 6.5, so 1.5 s are kept.
    EXPECT_DOUBLE_EQ(sample->PlayTime(), 1.5);
    const auto stops = RecordingTolAudio::CallsOf("Stop");
    ASSERT_EQ(stops.size(), 1u);
    EXPECT_EQ(stops[0].args, (std::vector<double>{1, 0x8000}));

    // While paused, a seek only records the position and schedules nothing.
    sample->Seek(4.0);
    EXPECT_DOUBLE_EQ(sample->PlayTime(), 4.0);
    EXPECT_EQ(RecordingTolAudio::Count("PlayScheduled"), 0u);
    RecordingTolAudio::SetDspTime(10.0);
    sample->Toggle();
    // Toggle resumes by scheduling a start in the past: 10.0 - 4.0 = 6.0, so the sound is already
    // 4 s in.
    EXPECT_EQ(RecordingTolAudio::CallsOf("PlayScheduled").back().args[1], 6.0);
    EXPECT_DOUBLE_EQ(sample->PlayTime(), 4.0);
    sample->Seek(1.0);
    EXPECT_TRUE(sample->IsPlaying());
    // A seek while playing schedules again at once, at 10.0 - 1.0 = 9.0.
    EXPECT_EQ(RecordingTolAudio::CallsOf("PlayScheduled").back().args[1], 9.0);
    sample->Toggle();
    EXPECT_FALSE(sample->IsPlaying());
    sample->Stop();
    // Stop returns to 0, whereas Pause keeps the position.
    EXPECT_EQ(sample->PlayTime(), 0.0);
}

TEST_F(AudioSampleTest, PauseOfAVoiceThatDidNotStartStopsNothing) {
    auto sample = Loaded();
    // Makes the library answer a play with 0xFFFF, the result for a voice that did not start, so
    // Pause has no voice to stop.
    RecordingTolAudio::SetPlayResult(0xFFFF);
    sample->PlayImmediate();
    sample->Pause();
    EXPECT_EQ(RecordingTolAudio::Count("Stop"), 0u);
}

TEST_F(AudioSampleTest, ResumeOfAPlayingSoundStopsItsVoiceFirst) {
    auto sample = Loaded();
    sample->SetChannel(4);
    sample->PlayImmediate();
    sample->Resume();
    const auto calls = RecordingTolAudio::Calls();
    // The calls are Play, Stop and PlayScheduled in this order. Without the stop in between, the
    // first voice would go on sounding under the new one.
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[1].name, "Stop");
    // The second argument is the channel set above.
    EXPECT_EQ(calls[1].args, (std::vector<double>{1, 4}));
    EXPECT_EQ(calls[2].name, "PlayScheduled");
    // The resumed voice is tracked like the first one, so pausing stops it as well.
    sample->Pause();
    EXPECT_EQ(RecordingTolAudio::Count("Stop"), 2u);
}

TEST_F(AudioSampleTest, DelayedPlayLeavesTheStartTime) {
    auto sample = Loaded(1.0);
    sample->PlayDelayed(0.75);
    const auto plays = RecordingTolAudio::CallsOf("PlayDelayed");
    ASSERT_EQ(plays.size(), 1u);
    // The delay is passed on as given; the offset of 1.0 is not added.
    EXPECT_EQ(plays[0].args[1], 0.75);
    EXPECT_TRUE(sample->IsPlaying());
}

TEST_F(AudioSampleTest, ComparesByOffsetWithNaNFirst) {
    AudioSample a;
    AudioSample b;
    EXPECT_EQ(a.CompareTo(a), 0);
    EXPECT_EQ(a.CompareTo(b), 0);
    b.SetOffset(1);
    EXPECT_LT(a.CompareTo(b), 0);
    EXPECT_GT(b.CompareTo(a), 0);
    // NaN is smaller than any number and equal to another NaN. Plain comparisons with NaN are all
    // false, so without this rule a sort by offset would have no consistent order.
    a.SetOffset(std::numeric_limits<double>::quiet_NaN());
    EXPECT_LT(a.CompareTo(b), 0);
    EXPECT_GT(b.CompareTo(a), 0);
    AudioSample c;
    c.SetOffset(std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(a.CompareTo(c), 0);
}

} // namespace
} // namespace Tolvex::Audio
