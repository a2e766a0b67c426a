/*
 * Checks how a track keeps its list of sounds and its loaded state in step, through adding,
 * loading, removing, unloading, clearing and replacing. The recording audio library is installed
 * before every test, so native work shows up as counted CreateAudioWithData and ReleaseAudio
 * calls. Tests start from a new, empty track and fill it with sounds that are either unloaded or
 * already loaded. Asynchronous calls are driven to completion before the state is checked, since
 * the results are only settled then.
 */
#include "audio/SampleTrack.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

#include "audio/AudioPool.h"
#include "audio/testing/RecordingTolAudio.h"
#include "audio/tests/AudioFixture.h"
#include "engine/audio/AudioClip.h"

namespace Tolvex::Audio {
namespace {

using Testing::RecordingTolAudio;

class SampleTrackTest : public Testing::AudioFixture {
protected:
    void SetUp() override { RecordingTolAudio::Install(); }

    // Builds an unloaded sound over a 480-frame mono clip at 48000 Hz, which is 10 ms long, so
    // loading stays cheap.
    static std::shared_ptr<AudioSample> Sound(double offset) {
        auto sample = std::make_shared<AudioSample>();
        sample->SetAudioClip(::Engine::AudioClip::Create("clip", 480, 1, 48000));
        sample->SetOffset(offset);
        return sample;
    }

    // Uses EXPECT_TRUE because the ASSERT macros return without a value and do not compile in a
    // function that returns one.
    std::shared_ptr<AudioSample> LoadedSound(double offset) {
        auto sample = Sound(offset);
        EXPECT_TRUE(Await(sample->Load()));
        return sample;
    }

    static std::vector<double> Offsets(const SampleTrack& track) {
        std::vector<double> offsets;
        for (const auto& sample : track.Samples()) {
            offsets.push_back(sample->Offset());
        }
        return offsets;
    }

    std::shared_ptr<SampleTrack> track = std::make_shared<SampleTrack>();
};

TEST_F(SampleTrackTest, EmptyTrackLoadsAtOnceAndAnUnloadedSoundUnloadsIt) {
    EXPECT_FALSE(track->IsLoaded());
    EXPECT_TRUE(Await(track->Load()));
    EXPECT_TRUE(track->IsLoaded());
    EXPECT_TRUE(log.Contains("[SampleTrack] Track loaded with no samples at all."));
    EXPECT_TRUE(Await(track->Load()));
    EXPECT_TRUE(log.Contains("[SampleTrack] Trying to load a already loaded track."));
    // A null sound is ignored and leaves the loaded state alone, whereas one unloaded sound is
    // enough to turn it off.
    track->AddSample(nullptr);
    EXPECT_TRUE(track->IsLoaded());
    track->AddSample(Sound(1));
    EXPECT_FALSE(track->IsLoaded());
}

TEST_F(SampleTrackTest, LoadSortsByOffsetAndLoadsEverySound) {
    // Added out of order on purpose: 3, 1, 2 must come out of the load as 1, 2, 3.
    for (double offset : {3.0, 1.0, 2.0}) {
        track->AddSample(Sound(offset));
    }
    EXPECT_TRUE(Await(track->Load()));
    EXPECT_TRUE(track->IsLoaded());
    EXPECT_EQ(Offsets(*track), (std::vector<double>{1, 2, 3}));
    for (const auto& sample : track->Samples()) {
        EXPECT_TRUE(sample->IsLoaded());
    }
    EXPECT_EQ(RecordingTolAudio::Count("CreateAudioWithData"), 3u);
    const auto lines = log.Messages(::Engine::LogType::Log);
    ASSERT_EQ(lines.size(), 1u);
    // The measured time differs from run to run, so only the start of the message and its closing
    // "s" are fixed. rfind with position 0 matches at the very start or not at all.
    EXPECT_EQ(lines[0].rfind("[SampleTrack] Track loaded in ", 0), 0u) << lines[0];
    EXPECT_EQ(lines[0].back(), 's');
}

TEST_F(SampleTrackTest, LoadedSoundJoinsALoadedTrackAfterEqualOffsets) {
    for (double offset : {1.0, 2.0, 3.0}) {
        track->AddSample(Sound(offset));
    }
    Await(track->Load());
    const auto added = LoadedSound(2);
    // The track is already sorted and loaded, so the new sound must go straight to its place:
    // behind the existing 2, at index 2. Offsets alone cannot tell the two apart, hence the
    // pointer comparison below.
    track->AddSample(added);
    EXPECT_TRUE(track->IsLoaded());
    EXPECT_EQ(Offsets(*track), (std::vector<double>{1, 2, 2, 3}));
    EXPECT_EQ(track->Samples()[2], added);

    const auto loadedLater = Sound(0.5);
    // On a loaded track the sound is loaded as part of joining, so the track stays loaded. Offset
    // 0.5 puts it in front of 1.
    Await(track->LoadSample(loadedLater, true));
    EXPECT_TRUE(loadedLater->IsLoaded());
    EXPECT_EQ(track->Samples()[0], loadedLater);
    EXPECT_TRUE(track->IsLoaded());
}

TEST_F(SampleTrackTest, LoadSampleOnAnUnloadedTrackCanSkipTheLoad) {
    const auto sample = Sound(1);
    // The same call as on a loaded track, but here the sound is only added and its own load is
    // left for later.
    Await(track->LoadSample(sample, true));
    EXPECT_FALSE(sample->IsLoaded());
    EXPECT_TRUE(track->Contains(sample));
    EXPECT_FALSE(track->IsLoaded());
}

TEST_F(SampleTrackTest, RemoveTakesOnlyThisVerySound) {
    // Both sounds have offset 1, so a removal that compared offsets instead of identity would take
    // the wrong one.
    const auto inside = LoadedSound(1);
    const auto outside = LoadedSound(1);
    track->AddSample(inside);
    // The true flag asks for the handle to be released, but a sound that is not in the track must
    // keep its handle.
    EXPECT_FALSE(track->RemoveSample(outside, true));
    EXPECT_FALSE(track->RemoveSample(nullptr));
    EXPECT_TRUE(outside->IsLoaded());
    EXPECT_EQ(RecordingTolAudio::Count("ReleaseAudio"), 0u);
    EXPECT_TRUE(track->RemoveSample(inside, true));
    EXPECT_FALSE(inside->IsLoaded());
    EXPECT_FALSE(track->Contains(inside));
    EXPECT_EQ(RecordingTolAudio::Count("ReleaseAudio"), 1u);
}

TEST_F(SampleTrackTest, UnloadReleasesEveryHandleOnAWorkerAndKeepsTheList) {
    track->AddSample(Sound(1));
    // Nothing has been loaded yet, so unloading must not reach the library.
    Await(track->Unload());
    EXPECT_EQ(RecordingTolAudio::Count("ReleaseAudio"), 0u);

    track->AddSample(Sound(2));
    Await(track->Load());
    Await(track->Unload());
    EXPECT_FALSE(track->IsLoaded());
    // Unloading drops the handles but not the entries, so both sounds are still there to be loaded
    // again.
    EXPECT_EQ(track->Samples().size(), 2u);
    const auto releases = RecordingTolAudio::CallsOf("ReleaseAudio");
    ASSERT_EQ(releases.size(), 2u);
    EXPECT_TRUE(releases[0].onWorkerThread);
}

TEST_F(SampleTrackTest, ClearKeepsOrReleasesTheHandles) {
    const auto kept = LoadedSound(1);
    track->AddSample(kept);
    // With false the list is emptied but the handle survives, so whoever still holds the sound can
    // go on using it.
    Await(track->Clear(false));
    EXPECT_TRUE(track->Samples().empty());
    EXPECT_TRUE(kept->IsLoaded());

    const auto released = LoadedSound(1);
    track->AddSample(released);
    Await(track->Clear(true));
    EXPECT_TRUE(track->Samples().empty());
    EXPECT_FALSE(released->IsLoaded());
    // Counts over both clears: the one release belongs to the second, which also proves that the
    // first released nothing.
    EXPECT_EQ(RecordingTolAudio::Count("ReleaseAudio"), 1u);
}

TEST_F(SampleTrackTest, SamplesWrittenReplaceTheListWithoutNulls) {
    track->AddSample(Sound(5));
    Await(track->Load());
    const std::vector<std::shared_ptr<AudioSample>> samples{Sound(2), nullptr, Sound(1)};
    // The loaded track turns unloaded because the new sounds are not loaded. The null is dropped
    // and the order stays as written, 2 before 1, since sorting is left to the load.
    track->SetSamples(samples);
    EXPECT_FALSE(track->IsLoaded());
    EXPECT_EQ(Offsets(*track), (std::vector<double>{2, 1}));
}

TEST_F(SampleTrackTest, AnErrorOfOneSoundEndsTheLoad) {
    AudioPool::SingletonInstance().SetDownloader(
        [](const std::string&, ::Engine::AudioType,
           std::chrono::milliseconds) -> ::Engine::Task<::Engine::AudioClipDownload> {
            // The lambda is no coroutine, so this is thrown from the call itself and not out of a
            // returned task.
            throw std::runtime_error("network down");
        });
    auto failing = std::make_shared<AudioSample>();
    failing->SetAudioUrl("https://host/a.ogg");
    track->AddSample(failing);
    track->AddSample(Sound(1));
    const auto load = track->Load();
    // Waits for completion only, so the stored exception can be checked through Result. The
    // assertion stops the test if the load never ends, before Result is asked for.
    ASSERT_TRUE(RunUntil([&] { return load.IsCompleted(); }));
    EXPECT_THROW(load.Result(), std::runtime_error);
    EXPECT_FALSE(track->IsLoaded());
}

} // namespace
} // namespace Tolvex::Audio
