/*
 * Checks when SampleSequencer hands its sounds to the library and when it stops them. The clock
 * moves only when a test sets it, and At then runs one update, so the times compared are decisions
 * of the sequencer and not of a device. A sound is handed over once its start is at most 0.5 s
 * ahead, with an absolute clock time equal to the track's zero point plus the sound's offset.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "audio/SampleSequencer.h"
#include "audio/testing/RecordingTolAudio.h"
#include "audio/tests/AudioFixture.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"

namespace Tolvex::Audio {
namespace {

using Testing::RecordingTolAudio;

// The sequencer's schedule against the recording library, on a clock the test sets.
class SampleSequencerScheduleTest : public Testing::AudioFixture {
protected:
    void SetUp() override {
        RecordingTolAudio::Install();
        LoadScene("Sequencer", [] { ::Engine::GameObject::Create("Music")->AddComponent<SampleSequencer>(); });
        sequencer = ::Engine::GameObject::Find("Music")->GetComponent<SampleSequencer>();
    }

    // A sound of the given length (seconds at 1 kHz), or one that never loaded when length is 0.
    std::shared_ptr<AudioSample> Sound(double offset, double length) {
        auto sample = std::make_shared<AudioSample>();
        if (length > 0) {
            sample->SetAudioClip(::Engine::AudioClip::Create("clip", static_cast<int>(length * 1000), 1, 1000));
            EXPECT_TRUE(Await(sample->Load()));
        }
        // The offset is set for unloaded sounds too, since the sequencer still hands those over at
        // their time.
        sample->SetOffset(offset);
        return sample;
    }

    void UseTrack(const std::vector<std::shared_ptr<AudioSample>>& samples) {
        auto track = std::make_shared<SampleTrack>();
        track->SetSamples(samples);
        sequencer->SetTrack(track);
        // Loading the sounds and assigning the track may make calls of their own; clearing them
        // lets the tests count from here.
        RecordingTolAudio::ClearCalls();
    }

    // Sets the clock and runs the sequencer's update.
    void At(double dspTime) {
        // The clock has to be set before the step, because the update reads it.
        RecordingTolAudio::SetDspTime(dspTime);
        Step();
    }

    static std::vector<double> ScheduledTimes() {
        std::vector<double> times;
        for (const auto& call : RecordingTolAudio::CallsOf("PlayScheduled")) {
            // The second argument of PlayScheduled is the start in seconds of the library's clock.
            times.push_back(call.args[1]);
        }
        return times;
    }

    SampleSequencer* sequencer = nullptr;
};

TEST_F(SampleSequencerScheduleTest, LeadInHandsTheSongOverHalfASecondAhead) {
    UseTrack({Sound(0, 60)});
    RecordingTolAudio::SetDspTime(100);
    // Play time -3 at clock 100 puts zero at 103, so the hand-over is due from 102.5 on; 102.49 is
    // just too early.
    sequencer->Play(-3);
    EXPECT_DOUBLE_EQ(sequencer->PlayTimeRaw(), -3);
    At(102.49);
    EXPECT_TRUE(ScheduledTimes().empty());
    At(102.5);
    EXPECT_EQ(ScheduledTimes(), std::vector<double>{103});
    At(104);
    EXPECT_DOUBLE_EQ(sequencer->PlayTimeRaw(), 1);
    // Later updates do not hand the same sound over again.
    EXPECT_EQ(ScheduledTimes().size(), 1u);
}

TEST_F(SampleSequencerScheduleTest, ResumeHandsOverAgainWithStartsInThePast) {
    UseTrack({Sound(0, 60), Sound(5, 1), Sound(10.4, 1), Sound(11, 1)});
    RecordingTolAudio::SetDspTime(0);
    sequencer->Play(0);
    // At 10 the sounds at 0, 5 and 10.4 lie within 10 + 0.5, while the one at 11 does not. The
    // pause therefore stops three voices.
    At(10);
    sequencer->Pause();
    EXPECT_EQ(RecordingTolAudio::Count("Stop"), 3u);
    RecordingTolAudio::ClearCalls();
    RecordingTolAudio::SetDspTime(50);
    sequencer->Resume();
    // Resume only moves the zero point, here to 50 - 10 = 40; the hand-over itself waits for the
    // next update.
    EXPECT_TRUE(ScheduledTimes().empty());
    At(50);
    // Every sound up to 10.5 again, timed as if play had never stopped.
    EXPECT_EQ(ScheduledTimes(), (std::vector<double>{40, 45, 50.4}));
    At(50.02);
    // The sound that had ended before 10 s is retired at once.
    EXPECT_EQ(RecordingTolAudio::Count("Stop"), 1u);
}

TEST_F(SampleSequencerScheduleTest, ResumeWhilePlayingGoesBackToTheLastStoppedTime) {
    UseTrack({Sound(0, 60)});
    RecordingTolAudio::SetDspTime(0);
    // Nothing is playing yet, so the seek sets the position to 5 and the update at clock 1
    // schedules nothing.
    sequencer->Seek(5);
    EXPECT_DOUBLE_EQ(sequencer->PlayTime(), 5);
    At(1);
    EXPECT_TRUE(ScheduledTimes().empty());
    sequencer->Resume();
    At(2);
    // Resumed at clock 1 from 5, so clock 2 gives 5 + 1 = 6.
    EXPECT_DOUBLE_EQ(sequencer->PlayTimeRaw(), 6);
    // Resuming while playing stops the voice and starts again from 5, the time last recorded while
    // stopped, and not from 6.
    sequencer->Resume();
    EXPECT_EQ(RecordingTolAudio::Count("Stop"), 1u);
    EXPECT_DOUBLE_EQ(sequencer->PlayTimeRaw(), 5);
    sequencer->Toggle();
    EXPECT_FALSE(sequencer->IsPlaying());
    sequencer->Toggle();
    EXPECT_TRUE(sequencer->IsPlaying());
}

TEST_F(SampleSequencerScheduleTest, LengthIsTheLastEndAndIsEndedIsStrict) {
    // The ends are 62.5 and 61. The length is the larger one, whatever the order of the sounds in
    // the list.
    UseTrack({Sound(1.5, 61), Sound(0, 61)});
    EXPECT_DOUBLE_EQ(sequencer->Length(), 62.5);
    RecordingTolAudio::SetDspTime(0);
    sequencer->Play(62.5);
    // A play time equal to the length has not ended yet; one millisecond more has.
    EXPECT_FALSE(sequencer->IsEnded());
    RecordingTolAudio::SetDspTime(0.001);
    EXPECT_TRUE(sequencer->IsEnded());
}

TEST_F(SampleSequencerScheduleTest, SoundThatNeverLoadedIsRetiredAtItsStart) {
    UseTrack({Sound(2, 0)});
    RecordingTolAudio::SetDspTime(0);
    sequencer->Play(0);
    // 2 - 0.5 = 1.5 is the first time at which the hand-over is due.
    At(1.5);
    const auto plays = RecordingTolAudio::CallsOf("PlayScheduled");
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0].args[0], 0); // the zero handle
    At(1.99);
    EXPECT_EQ(RecordingTolAudio::Count("Stop"), 0u);
    // Without a length the sound ends where it starts, so it is stopped at 2 and not before.
    At(2);
    EXPECT_EQ(RecordingTolAudio::Count("Stop"), 1u);
}

TEST_F(SampleSequencerScheduleTest, LoopHandsTheStartOverAgain) {
    UseTrack({Sound(0, 20), Sound(0.5, 1), Sound(0.6, 1)});
    sequencer->SetLoopTime(10);
    RecordingTolAudio::SetDspTime(0);
    sequencer->Play(0);
    At(0.1);
    // Drops the starts of the first pass, so only those made after the loop are compared.
    RecordingTolAudio::ClearCalls();
    // The loop leaves a remainder of 0.02 and moves zero to 10.0. The window then reaches 0.52,
    // which takes in the sounds at 0 and 0.5 but not the one at 0.6.
    At(10.02);
    EXPECT_NEAR(sequencer->PlayTimeRaw(), 0.02, 1e-9);
    const auto times = ScheduledTimes();
    ASSERT_EQ(times.size(), 2u);
    EXPECT_NEAR(times[0], 10.0, 1e-9);
    EXPECT_NEAR(times[1], 10.5, 1e-9);
}

TEST_F(SampleSequencerScheduleTest, AssigningATrackStopsAtZeroAndFadesChangeNothing) {
    UseTrack({Sound(0, 5)});
    RecordingTolAudio::SetDspTime(0);
    sequencer->Play(0);
    At(2);
    EXPECT_EQ(ScheduledTimes().size(), 1u);
    RecordingTolAudio::ClearCalls();
    sequencer->FadeIn(1);
    sequencer->FadeOut(1, 0.5);
    sequencer->ClearFade();
    sequencer->SetVolume(0.5f);
    sequencer->SetSpeed(2);
    // None of the setters and fades above reaches the library, even with a voice playing.
    EXPECT_TRUE(RecordingTolAudio::Calls().empty());
    // Taking the track away stops the one voice and resets time and length, and a later Play has
    // nothing to schedule.
    sequencer->SetTrack(nullptr);
    EXPECT_FALSE(sequencer->IsPlaying());
    EXPECT_EQ(sequencer->PlayTime(), 0.0);
    EXPECT_EQ(sequencer->Length(), 0.0);
    EXPECT_EQ(RecordingTolAudio::Count("Stop"), 1u);
    RecordingTolAudio::ClearCalls();
    sequencer->Play(0);
    At(3);
    EXPECT_TRUE(ScheduledTimes().empty());
}

} // namespace
} // namespace Tolvex::Audio
