/*
 * Checks SampleSequencer frame by frame against the sound that the real library renders. The
 * library runs on a manual device whose clock advances only when a test renders, and the sequencer
 * is updated between blocks. Every sound carries its frame number in the left channel and its id
 * in the right, so the collected output can be compared exactly with the expected source frames.
 * After Play or Resume the tests step once before rendering, because the hand-over happens in an
 * update.
 */
#include "audio/SampleSequencer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "audio/AudioSample.h"
#include "audio/SampleTrack.h"
#include "audio/tests/AudioFixture.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSettings.h"
#include "engine/core/GameObject.h"

namespace Tolvex::Audio {
namespace {

constexpr int kRate = 48000;
constexpr int kBlock = 800; // one frame of 1/60 s

// The real library on its manual device: the output moves only when the test renders, in blocks, and the
// sequencer's update (one engine frame) runs between blocks. Every sound's frame k holds ((k + 1) * scale, id), so
// each output frame names the sound and the source frame it came from.
class SampleSequencerTest : public Testing::AudioFixture {
protected:
    struct Sound {
        std::shared_ptr<AudioSample> sample;
        float scale;
        float id;
        int frames;
    };

    void SetUp() override {
        // The device is chosen through the environment, so the variable has to be set before the
        // library is created.
        setenv("TOLAUDIO_DEVICE", "manual", 1);
        ASSERT_TRUE(TolAudio::Create(kRate));
        // The render function is looked up by name in the loaded library, and the cast must match
        // its real signature: a buffer of stereo floats and a frame count, giving back the frames
        // rendered.
        _render = reinterpret_cast<int32_t (*)(float*, int32_t)>(TolAudioBinding::Symbol("TolAudio_Manual_Render"));
        ASSERT_NE(_render, nullptr);
        LoadScene("Sequencer", [] { ::Engine::GameObject::Create("Music")->AddComponent<SampleSequencer>(); });
        sequencer = ::Engine::GameObject::Find("Music")->GetComponent<SampleSequencer>();
        ASSERT_NE(sequencer, nullptr);
    }

    void TearDown() override {
        // The library goes down before the variable is cleared, so no later test finds the manual
        // device still in use.
        TolAudio::Destroy();
        unsetenv("TOLAUDIO_DEVICE");
    }

    Sound MakeSound(double offset, int frames, float scale = 1.0f, float id = 1.0f) {
        auto clip = ::Engine::AudioClip::Create("sound", frames, 2, kRate);
        std::vector<float> data(static_cast<size_t>(frames) * 2);
        for (int k = 0; k < frames; ++k) {
            // Counting from k + 1 keeps the first frame from being 0, which would look like
            // silence.
            data[2 * k] = static_cast<float>(k + 1) * scale;
            data[2 * k + 1] = id;
        }
        clip->SetData(data, 0);
        std::shared_ptr<AudioSample> sample = Await(AudioSample::LoadFromAudioClip(clip));
        EXPECT_NE(sample, nullptr);
        sample->SetOffset(offset);
        return Sound{sample, scale, id, frames};
    }

    void UseTrack(const std::vector<Sound>& sounds) {
        auto track = std::make_shared<SampleTrack>();
        for (const Sound& sound : sounds) {
            track->AddSample(sound.sample);
        }
        EXPECT_TRUE(Await(track->Load()));
        sequencer->SetTrack(track);
    }

    // Renders frames in blocks; after each block the engine runs a frame (the sequencer's update) unless told not.
    void Render(int64_t frames, int block = kBlock, bool update = true) {
        for (int64_t done = 0; done < frames;) {
            // The last block is cut short so that exactly the requested number of frames is
            // rendered; with 1000 frames and blocks of 700 the counts are 700 and 300.
            const int count = static_cast<int>(std::min<int64_t>(block, frames - done));
            // The position is kept as an index because the resize may move the buffer.
            const size_t at = _out.size();
            _out.resize(at + 2 * static_cast<size_t>(count));
            ASSERT_EQ(_render(_out.data() + at, count), count);
            done += count;
            if (update) {
                Step();
            }
        }
    }

    // Renders until the output clock reaches the frame.
    void RenderTo(int64_t frame, int block = kBlock) { Render(frame - Now(), block); }

    // Forgets what was rendered, for a new output whose clock starts at 0.
    void ResetOutput() { _out.clear(); }

    // Two floats make one frame. This equals the library's clock in frames only as long as all
    // rendering goes through Render and the buffer is forgotten whenever the clock restarts.
    int64_t Now() const { return static_cast<int64_t>(_out.size() / 2); }
    // Rounds instead of truncating, because a product such as 0.2 * 48000 may fall just below the
    // whole frame.
    static int64_t Frames(double seconds) { return std::llround(seconds * kRate); }

    // Output frames [from, to) hold the sound's frames from k0 on.
    void ExpectSound(int64_t from, int64_t to, const Sound& sound, int64_t k0) const {
        // Fails here if too little was rendered, before the loop could read past the buffer.
        ASSERT_LE(to, Now());
        for (int64_t n = from; n < to; ++n) {
            // Output and source advance together: frame from + 10 has to hold source frame k0 +
            // 10.
            const int64_t k = k0 + (n - from);
            ASSERT_LT(k, sound.frames) << "frame " << n;
            ASSERT_EQ(_out[2 * n], static_cast<float>(k + 1) * sound.scale) << "frame " << n << " of source " << k;
            ASSERT_EQ(_out[2 * n + 1], sound.id) << "frame " << n;
        }
    }

    void ExpectSilence(int64_t from, int64_t to) const {
        ASSERT_LE(to, Now());
        for (int64_t n = from; n < to; ++n) {
            ASSERT_EQ(_out[2 * n], 0.0f) << "frame " << n;
            ASSERT_EQ(_out[2 * n + 1], 0.0f) << "frame " << n;
        }
    }

    SampleSequencer* sequencer = nullptr;

private:
    int32_t (*_render)(float*, int32_t) = nullptr;
    std::vector<float> _out;
};

TEST_F(SampleSequencerTest, LeadInThenEverySoundOnItsExactFrame) {
    // The ids 1, 2 and 4 have different sums for every combination, so overlapping sounds could
    // not pass for a single one.
    const Sound a = MakeSound(0.0, kRate, 1.0f, 1.0f);
    const Sound b = MakeSound(1.25, kRate / 2, 1.0f, 2.0f);
    const Sound c = MakeSound(2.0, kRate / 4, 1.0f, 4.0f);
    // The sounds are given out of order on purpose of the check: the sequencer has to work by
    // offset and not by position in the list.
    UseTrack({c, a, b});
    EXPECT_DOUBLE_EQ(sequencer->Length(), 2.25);
    // Moves the clock away from 0 first, so a start time that ignored the current clock would show
    // up.
    RenderTo(1000, 500);

    sequencer->Play(-3);
    EXPECT_NEAR(sequencer->PlayTimeRaw(), -3.0, 1e-9);
    // Zero lies 3 s after frame 1000, at 1000 + 144000 = 145000.
    const int64_t zero = 1000 + Frames(3.0);
    RenderTo(zero + Frames(2.5));
    EXPECT_NEAR(sequencer->PlayTimeRaw(), 2.5, 1e-9);

    ExpectSilence(0, zero);
    ExpectSound(zero, zero + a.frames, a, 0);
    ExpectSilence(zero + a.frames, zero + Frames(1.25));
    ExpectSound(zero + Frames(1.25), zero + Frames(1.75), b, 0);
    ExpectSilence(zero + Frames(1.75), zero + Frames(2.0));
    ExpectSound(zero + Frames(2.0), zero + Frames(2.25), c, 0);
    ExpectSilence(zero + Frames(2.25), Now());
    EXPECT_TRUE(sequencer->IsEnded());
    // Passing the end does not stop the sequencer; it stays in the playing state.
    EXPECT_TRUE(sequencer->IsPlaying());
}

TEST_F(SampleSequencerTest, StallLongerThanTheLookAheadStartsTheLateSoundPartWay) {
    const Sound a = MakeSound(0.0, Frames(0.5), 1.0f, 1.0f);
    const Sound b = MakeSound(1.0, kRate, 1.0f, 2.0f);
    UseTrack({a, b});
    sequencer->Play(0);
    // One update before any rendering hands over the sound at offset 0 in time for output frame 0.
    Step();
    RenderTo(Frames(0.2));
    // No update for 0.8 s: b's hand-over (due from play time 0.5) comes at 1.2, 0.2 s after its start.
    Render(Frames(1.0), Frames(1.0), false);
    Step();
    RenderTo(Frames(2.2));

    ExpectSound(0, Frames(0.5), a, 0);
    ExpectSilence(Frames(0.5), Frames(1.2));
    // The late sound loses its first 0.2 s, 9600 frames, and still ends at 2.0 s, so it stays in
    // time with the track.
    ExpectSound(Frames(1.2), Frames(2.0), b, Frames(0.2));
    ExpectSilence(Frames(2.0), Now());
}

TEST_F(SampleSequencerTest, PauseSilencesAndResumeContinuesWithoutARestart) {
    const Sound a = MakeSound(0.0, Frames(3.0));
    UseTrack({a});
    sequencer->Play(0);
    Step();
    RenderTo(Frames(1.0));
    sequencer->Pause();
    EXPECT_FALSE(sequencer->IsPlaying());
    const double pausedAt = sequencer->PlayTimeRaw();
    EXPECT_DOUBLE_EQ(pausedAt, 1.0);
    RenderTo(Frames(1.5));
    // The output clock went on for half a second, but the play time stands still while paused.
    EXPECT_DOUBLE_EQ(sequencer->PlayTimeRaw(), pausedAt);

    sequencer->Resume();
    Step();
    // No block is rendered between Resume and this line, so the sound is expected to go on from
    // this very frame.
    const int64_t resumed = Now();
    RenderTo(Frames(2.5));

    ExpectSound(0, Frames(1.0), a, 0);
    ExpectSilence(Frames(1.0), resumed);
    ExpectSound(resumed, Now(), a, Frames(pausedAt));
    EXPECT_NEAR(sequencer->PlayTimeRaw(), 2.0, 1e-9);
}

TEST_F(SampleSequencerTest, SeekWhilePlayingJumpsToThePosition) {
    const Sound a = MakeSound(0.0, Frames(1.0), 1.0f, 1.0f);
    const Sound b = MakeSound(1.0, Frames(2.0), 1.0f, 2.0f);
    UseTrack({b, a});
    sequencer->Play(0);
    Step();
    RenderTo(Frames(0.5));
    sequencer->Seek(1.5);
    Step();
    RenderTo(Frames(1.5));

    ExpectSound(0, Frames(0.5), a, 0);
    // Play time 1.5 is 0.5 s into b, which starts at 1.0, and a is no longer heard from the frame
    // of the seek on.
    ExpectSound(Frames(0.5), Frames(1.5), b, Frames(0.5));
    // One second was rendered since the seek to 1.5, which gives 2.5.
    EXPECT_NEAR(sequencer->PlayTimeRaw(), 2.5, 1e-9);

    // While stopped, a seek only records the position; Resume plays from it.
    sequencer->Pause();
    sequencer->Seek(0.25);
    EXPECT_DOUBLE_EQ(sequencer->PlayTime(), 0.25);
    RenderTo(Frames(1.75));
    ExpectSilence(Frames(1.5), Frames(1.75));
    sequencer->Resume();
    Step();
    RenderTo(Frames(2.0));
    ExpectSound(Frames(1.75), Frames(2.0), a, Frames(0.25));
}

TEST_F(SampleSequencerTest, LoopGoesOnFromTheRemainder) {
    const Sound a = MakeSound(0.0, Frames(2.0));
    UseTrack({a});
    sequencer->SetLoopTime(1.0);
    sequencer->Play(0);
    Step();
    // Blocks of 700 frames: the first update at or past 1 s comes at frame 48300, 300 frames past the loop point.
    RenderTo(Frames(1.5), 700);

    // The loop is applied only in an update, so the first pass runs on past 48000: 68 blocks end
    // at 47600 and the 69th at 48300.
    ExpectSound(0, 48300, a, 0);
    ExpectSound(48300, Now(), a, 300);
    // The position is counted from the loop point and not from the late update: 72000 - 48000
    // frames are 0.5 s.
    EXPECT_LT(sequencer->PlayTimeRaw(), 1.0);
}

TEST_F(SampleSequencerTest, SoundsWithEqualOffsetsStartTogether) {
    const Sound a = MakeSound(0.5, Frames(0.5), 1.0f, 1.0f);
    const Sound b = MakeSound(0.5, Frames(0.5), 1000.0f, 2.0f);
    UseTrack({a, b});
    sequencer->Play(0);
    Step();
    RenderTo(Frames(1.5));

    // Sounds that overlap are added: the scales give 1 + 1000 = 1001 and the ids 1 + 2 = 3, so one
    // expected sound describes the mix. A shift of a single frame between the two would break the
    // sum.
    const Sound both{nullptr, 1001.0f, 3.0f, a.frames};
    ExpectSilence(0, Frames(0.5));
    ExpectSound(Frames(0.5), Frames(1.0), both, 0);
    ExpectSilence(Frames(1.0), Now());
}

TEST_F(SampleSequencerTest, StopThenResumeStartsFromTheBeginning) {
    const Sound a = MakeSound(0.0, Frames(1.0));
    UseTrack({a});
    sequencer->Play(0);
    Step();
    RenderTo(Frames(0.5));
    sequencer->Stop();
    // Unlike a pause, Stop puts the position back to 0, so the Resume below begins with source
    // frame 0.
    EXPECT_DOUBLE_EQ(sequencer->PlayTimeRaw(), 0.0);
    sequencer->Resume();
    Step();
    const int64_t resumed = Now();
    RenderTo(Frames(1.0));
    ExpectSound(0, Frames(0.5), a, 0);
    ExpectSound(resumed, Now(), a, 0);
}

TEST_F(SampleSequencerTest, SoundsLoadedBeforeAReloadPlayOnTheNewOutput) {
    const Sound a = MakeSound(0.25, Frames(0.5));
    UseTrack({a});
    // The sound and the track are made before this, so they have to survive the reload without
    // being loaded again.
    ASSERT_TRUE(TolAudio::LoadForEngine());
    ASSERT_TRUE(TolAudio::ReloadForEngine());
    EXPECT_TRUE(TolAudio::IsLoadedForEngine());
    // The new output's clock starts again at 0.
    ASSERT_EQ(::Engine::AudioSettings::outputSampleRate(), kRate);
    EXPECT_EQ(TolAudio::OutputDSPTime(), 0.0);
    // Drops the old output so that Now starts from 0 together with the new clock; otherwise every
    // expected frame would be shifted.
    ResetOutput();
    sequencer->Play(0);
    Step();
    RenderTo(Frames(1.0));
    ExpectSilence(0, Frames(0.25));
    ExpectSound(Frames(0.25), Frames(0.75), a, 0);
    ExpectSilence(Frames(0.75), Now());
    // Ends the engine load begun above before TearDown destroys the library.
    TolAudio::UnloadForEngine();
}

} // namespace
} // namespace Tolvex::Audio
