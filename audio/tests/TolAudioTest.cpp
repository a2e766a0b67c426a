/*
 * Checks the wrapper over the native audio library at three levels: channel values and argument
 * passing, the engine-wide output with its load, reload and unload, and the handing over of clips
 * as sample data. Calls go to a recording library, so tests compare the names, arguments and
 * thread of what reached it. The engine-wide output also follows application focus and quit
 * events, which makes the order of notifications and loads matter in those tests.
 */
#include "audio/TolAudio.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "audio/testing/RecordingTolAudio.h"
#include "audio/tests/AudioFixture.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSettings.h"
#include "engine/device/Application.h"

namespace Tolvex::Audio {
namespace {

using Testing::RecordingTolAudio;

// These texts are compared with whole logged messages further down, so they must match the
// wrapper's wording to the letter.
constexpr const char* kCreated = "TolAudio created.";
constexpr const char* kDestroyed = "TolAudio destroyed.";
constexpr const char* kCannotCreate = "Cannot create TolAudio. Enable debug logging on native plugin to see more "
                                      "details.";

class TolAudioTest : public Testing::AudioFixture {
protected:
    void SetUp() override { RecordingTolAudio::Install(); }

    // Fills the clip with 1/1024, 2/1024, 3/1024 and so on, across channels. Small multiples of
    // 1/1024 are exact in a float, so tests can compare with ==, and no two samples are equal, so
    // a swapped or lost one shows.
    static std::shared_ptr<::Engine::AudioClip> Clip(int frames, int channels, int rate = 44100) {
        auto clip = ::Engine::AudioClip::Create("clip", frames, channels, rate);
        std::vector<float> data(static_cast<size_t>(frames) * channels);
        for (size_t i = 0; i < data.size(); ++i) {
            data[i] = static_cast<float>(i + 1) / 1024.0f;
        }
        clip->SetData(data, 0);
        return clip;
    }
};

TEST_F(TolAudioTest, ChannelKeepsSixteenBitsAndTellsItsKind) {
    struct Case {
        int32_t value;
        uint16_t index;
        bool valid;
        bool manualOnly;
    };
    // Only the low 16 bits survive: 70000 - 65536 = 4464, and -1 becomes 0xFFFF, the one invalid
    // index. Indices below 0x8000 are for manual assignment only, and 0x7FFF and 0x8000 sit on
    // either side of that border.
    const Case cases[] = {{0, 0, true, true},
                          {0x7FFF, 0x7FFF, true, true},
                          {0x8000, 0x8000, true, false},
                          {0xFFFF, 0xFFFF, false, false},
                          {70000, 4464, true, true},
                          {-1, 0xFFFF, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        const TolAudio::Channel channel = c.value;
        EXPECT_EQ(channel.index, c.index);
        EXPECT_EQ(channel.IsValid(), c.valid);
        EXPECT_EQ(channel.IsInvalid(), !c.valid);
        EXPECT_EQ(channel.IsManualAssignOnly(), c.manualOnly);
    }
    EXPECT_EQ(TolAudio::InvalidChannel(), TolAudio::ChannelAutoAssign());
    EXPECT_EQ(TolAudio::InvalidChannel().index, 0xFFFF);
    EXPECT_EQ(TolAudio::NullAudio(), nullptr);
}

TEST_F(TolAudioTest, EntryPointsPassTheirArgumentsInCOrder) {
    // Not a real pointer: it is only passed through, and the recorder reports it as the number 7.
    const auto handle = reinterpret_cast<TolAudio::Handle>(7);
    EXPECT_EQ(TolAudio::Play(handle, 0.5f, TolAudio::Mixer::Instant, 3).index, 3);
    // 0xFFFF asks for an automatic channel, and the answer 0x8000 is the first index outside the
    // manual range.
    EXPECT_EQ(TolAudio::PlayScheduled(handle, 2.25, 0.75f, TolAudio::Mixer::Buffered, 0xFFFF).index, 0x8000);
    TolAudio::PlayDelayed(handle, 1.5, 1.0f, TolAudio::Mixer::Instant, 9);
    TolAudio::Stop(TolAudio::Mixer::Instant, 9);
    TolAudio::SetPaused(true);
    const auto calls = RecordingTolAudio::Calls();
    ASSERT_EQ(calls.size(), 5u);
    // Arguments are recorded as doubles in the order of the C function. The mixer appears as 1 for
    // Instant and 0 for Buffered, so a swap with a neighbouring argument would show.
    EXPECT_EQ(calls[0].args, (std::vector<double>{7, 0.5, 1, 3}));
    EXPECT_EQ(calls[1].args, (std::vector<double>{7, 2.25, 0.75, 0, 0xFFFF}));
    EXPECT_EQ(calls[2].args, (std::vector<double>{7, 1.5, 1, 1, 9}));
    EXPECT_EQ(calls[3].args, (std::vector<double>{1, 9}));
    EXPECT_EQ(calls[4].name, "Pause");
    EXPECT_EQ(calls[4].args, (std::vector<double>{1}));
}

TEST_F(TolAudioTest, LoadForEngineCreatesAtTheOutputRateAndFollowsFocusAndQuit) {
    ::Engine::Application::NotifyFocusChanged(false);
    ASSERT_TRUE(TolAudio::LoadForEngine());
    EXPECT_TRUE(TolAudio::IsLoadedForEngine());
    EXPECT_TRUE(log.Contains(kCreated));
    const auto creates = RecordingTolAudio::CallsOf("Create");
    ASSERT_EQ(creates.size(), 1u);
    EXPECT_EQ(creates[0].args[0], ::Engine::AudioSettings::outputSampleRate());
    // Not paused at creation, although the application lacks focus: the next focus change decides.
    EXPECT_EQ(RecordingTolAudio::Count("Pause"), 0u);

    ::Engine::Application::NotifyFocusChanged(true);
    ::Engine::Application::NotifyFocusChanged(false);
    const auto pauses = RecordingTolAudio::CallsOf("Pause");
    ASSERT_EQ(pauses.size(), 2u);
    // The argument is the paused state, so gaining focus passes 0 and losing it passes 1.
    EXPECT_EQ(pauses[0].args[0], 0);
    EXPECT_EQ(pauses[1].args[0], 1);

    ::Engine::Application::NotifyQuit();
    EXPECT_FALSE(TolAudio::IsLoadedForEngine());
    EXPECT_EQ(RecordingTolAudio::Count("Destroy"), 1u);
    EXPECT_TRUE(log.Contains(kDestroyed));
    ::Engine::Application::NotifyFocusChanged(true);
    // The count is still 2 after another focus change, so quitting has also ended the subscription
    // and no call reaches a destroyed output.
    EXPECT_EQ(RecordingTolAudio::Count("Pause"), 2u);
}

TEST_F(TolAudioTest, FailedCreateLogsAndLeavesTheFlag) {
    RecordingTolAudio::SetCreateResult(false);
    EXPECT_FALSE(TolAudio::LoadForEngine());
    EXPECT_FALSE(TolAudio::IsLoadedForEngine());
    // Compares the whole list, so the failure must be reported exactly once and with no other
    // error beside it.
    EXPECT_EQ(log.Messages(::Engine::LogType::Error), std::vector<std::string>{kCannotCreate});
    EXPECT_FALSE(log.Contains(kCreated));
}

TEST_F(TolAudioTest, UnloadWhenNotLoadedIsSilent) {
    TolAudio::UnloadForEngine();
    ASSERT_TRUE(TolAudio::LoadForEngine());
    TolAudio::UnloadForEngine();
    // Neither this second unload nor the one before the load may destroy or log anything, which
    // the exact pair of messages below confirms.
    TolAudio::UnloadForEngine();
    EXPECT_EQ(RecordingTolAudio::Count("Destroy"), 1u);
    EXPECT_EQ(log.Messages(::Engine::LogType::Log), (std::vector<std::string>{kCreated, kDestroyed}));
}

TEST_F(TolAudioTest, ReloadBeforeAnyLoadBehavesLikeLoad) {
    EXPECT_TRUE(TolAudio::ReloadForEngine());
    EXPECT_TRUE(TolAudio::IsLoadedForEngine());
    // With no output loaded, the reload skips the destroy step and goes straight to creating.
    EXPECT_EQ(RecordingTolAudio::Count("Destroy"), 0u);
    EXPECT_EQ(RecordingTolAudio::Count("Create"), 1u);
}

TEST_F(TolAudioTest, FailedCreateInReloadLeavesTheOutputUnloadedAndNothingSubscribed) {
    ASSERT_TRUE(TolAudio::LoadForEngine());
    // Set after the first load, so that only the creation inside the reload fails. By then the old
    // output has been destroyed, and there is nothing to fall back to.
    RecordingTolAudio::SetCreateResult(false);
    EXPECT_FALSE(TolAudio::ReloadForEngine());
    EXPECT_FALSE(TolAudio::IsLoadedForEngine());
    EXPECT_EQ(RecordingTolAudio::Count("Destroy"), 1u);
    // Empties the record so that anything found after the two notifications can only come from a
    // handler that is still subscribed.
    RecordingTolAudio::ClearCalls();
    ::Engine::Application::NotifyFocusChanged(false);
    ::Engine::Application::NotifyQuit();
    EXPECT_TRUE(RecordingTolAudio::Calls().empty());
}

TEST_F(TolAudioTest, MonoClipReachesTheLibraryAsStereoOnAWorkerThread) {
    constexpr int kFrames = 300;
    const auto clip = Clip(kFrames, 1, 22050);
    const TolAudio::Handle handle = Await(TolAudio::CreateAudioFromClipAsync(clip));
    EXPECT_NE(handle, TolAudio::NullAudio());
    const auto creates = RecordingTolAudio::CallsOf("CreateAudioWithData");
    ASSERT_EQ(creates.size(), 1u);
    EXPECT_EQ(creates[0].args, (std::vector<double>{kFrames, 22050}));
    EXPECT_TRUE(creates[0].onWorkerThread);
    const std::vector<float>& samples = creates[0].samples;
    // Each mono sample is written twice, left and right: 300 frames become 600 samples, with
    // 1/1024 at indices 0 and 1. The frame count and the rate of 22050 are passed on unchanged.
    ASSERT_EQ(samples.size(), 2u * kFrames);
    for (int i = 0; i < kFrames; ++i) {
        // ASSERT ends the test at the first mismatch instead of reporting hundreds of them.
        ASSERT_EQ(samples[2 * i], static_cast<float>(i + 1) / 1024.0f) << i;
        ASSERT_EQ(samples[2 * i + 1], samples[2 * i]) << i;
    }
}

TEST_F(TolAudioTest, StereoClipIsHandedOverAsItIs) {
    const auto clip = Clip(100, 2, 48000);
    Await(TolAudio::CreateAudioFromClipAsync(clip));
    const auto creates = RecordingTolAudio::CallsOf("CreateAudioWithData");
    ASSERT_EQ(creates.size(), 1u);
    EXPECT_EQ(creates[0].args, (std::vector<double>{100, 48000}));
    // 100 frames of 2 channels give 200 values, read back from the clip itself to compare with
    // what the library received.
    std::vector<float> expected(200);
    clip->GetData(expected, 0);
    EXPECT_EQ(creates[0].samples, expected);
}

TEST_F(TolAudioTest, ClipsThatCannotBeHandedOverYieldNullWithoutReachingTheLibrary) {
    auto destroyed = Clip(10, 2);
    ::Engine::Destroy(destroyed.get());
    // The destroyed clip still has a non-null shared pointer, so a plain null test would not catch
    // it. The six-channel clip is refused because it is neither mono nor stereo.
    const std::shared_ptr<::Engine::AudioClip> clips[] = {nullptr, Clip(64, 6), destroyed};
    for (const auto& clip : clips) {
        EXPECT_EQ(Await(TolAudio::CreateAudioFromClipAsync(clip)), TolAudio::NullAudio());
    }
    EXPECT_EQ(RecordingTolAudio::Count("CreateAudioWithData"), 0u);
    EXPECT_EQ(log.Count(::Engine::LogType::Error), 0u);
}

TEST_F(TolAudioTest, FailedCreationYieldsNull) {
    RecordingTolAudio::SetCreateAudioFails(true);
    EXPECT_EQ(Await(TolAudio::CreateAudioFromClipAsync(Clip(10, 1))), TolAudio::NullAudio());
    // Unlike the refused clips above, this one does reach the library, and the null comes from the
    // library's own failure.
    EXPECT_EQ(RecordingTolAudio::Count("CreateAudioWithData"), 1u);
}

} // namespace
} // namespace Tolvex::Audio
