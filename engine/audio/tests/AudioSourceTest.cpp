/*
 * Plays clips through an AudioSource in a small scene and examines the samples that come out of
 * the manual device. Render moves the audio clock, while Step runs engine frames, so the two
 * advance separately. Ramp clips show exactly which frame is heard and at what volume; tone clips
 * show by their RMS level what a filter does.
 */
#include "engine/audio/AudioSource.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioHighPassFilter.h"
#include "engine/audio/AudioLowPassFilter.h"
#include "engine/audio/AudioSettings.h"
#include "engine/core/GameObject.h"
#include "engine/testing/EngineFixture.h"

namespace Engine {
namespace {

constexpr int kRate = 48000;

// A stereo clip at the mixer's rate whose frame i holds ((i + 1) / 65536, -(i + 1) / 65536): exact in the mix.
std::shared_ptr<AudioClip> RampClip(int frames) {
    auto clip = AudioClip::Create("ramp", frames, 2, kRate);
    // Dividing by 65536, a power of two, loses nothing in float, which is what lets the tests
    // compare with plain equality.
    std::vector<float> samples(static_cast<size_t>(frames) * 2);
    for (int i = 0; i < frames; ++i) {
        samples[2 * i] = static_cast<float>(i + 1) / 65536.0f;
        samples[2 * i + 1] = -samples[2 * i];
    }
    clip->SetData(samples, 0);
    return clip;
}

// At a whole number of hertz, the default one-second clip holds whole cycles, so it loops without
// a jump.
std::shared_ptr<AudioClip> ToneClip(double hz, int frames = kRate) {
    auto clip = AudioClip::Create("tone", frames, 1, kRate);
    std::vector<float> samples(static_cast<size_t>(frames));
    for (int i = 0; i < frames; ++i) {
        samples[i] = 0.5f * static_cast<float>(std::sin(2.0 * M_PI * hz * i / kRate));
    }
    clip->SetData(samples, 0);
    return clip;
}

float Ramp(int frame) {
    return static_cast<float>(frame + 1) / 65536.0f;
}

class AudioSourceTest : public Testing::EngineFixture {
protected:
    void SetUp() override {
        // Chosen before the scene loads, so the source never meets a real device in these tests.
        AudioSettings::UseManualDevice(true);
        LoadScene("Audio", [] {
            GameObject* object = GameObject::Create("Speaker");
            AudioSource* source = object->AddComponent<AudioSource>();
            // Off, so that a test decides itself when playback starts.
            source->SetPlayOnAwake(false);
        });
        // The scene callback captures nothing, so the component is looked up again once the scene
        // is loaded.
        source = GameObject::Find("Speaker")->GetComponent<AudioSource>();
    }

    static std::vector<float> Render(int frames) {
        std::vector<float> out(static_cast<size_t>(frames) * 2);
        EXPECT_EQ(AudioSettings::RenderManual(out.data(), frames), frames);
        return out;
    }

    // RMS of the left channel from fromFrame on, which must lie below the frame count or the
    // division is by zero. A sine of amplitude 0.5 gives about 0.354.
    static double Rms(const std::vector<float>& out, size_t fromFrame) {
        double sum = 0;
        for (size_t i = fromFrame * 2; i < out.size(); i += 2) {
            sum += static_cast<double>(out[i]) * out[i];
        }
        return std::sqrt(sum / static_cast<double>(out.size() / 2 - fromFrame));
    }

    AudioSource* source = nullptr;
};

TEST_F(AudioSourceTest, PlayPauseUnPauseAndStopMoveThePlayHead) {
    source->SetClip(RampClip(4800));
    EXPECT_FALSE(source->isPlaying());
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    std::vector<float> out = Render(100);
    EXPECT_EQ(out[0], Ramp(0));
    // Index 2 * 99 + 1 is the right sample of frame 99, the negated ramp.
    EXPECT_EQ(out[2 * 99 + 1], -Ramp(99));
    EXPECT_FLOAT_EQ(source->time(), 100.0f / kRate);

    source->Pause();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(Render(50)[0], 0.0f);
    EXPECT_FLOAT_EQ(source->time(), 100.0f / kRate);
    source->UnPause();
    EXPECT_TRUE(source->isPlaying());
    // Playback resumes at frame 100: the 50 frames rendered during the pause did not move the
    // head.
    EXPECT_EQ(Render(1)[0], Ramp(100));

    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(source->time(), 0.0f);
    EXPECT_EQ(Render(10)[0], 0.0f);
}

TEST_F(AudioSourceTest, PlaysFromTheTimeSetAndEndsOrLoops) {
    source->SetClip(RampClip(1000));
    source->SetTime(900.0f / kRate);
    source->Play();
    std::vector<float> out = Render(200);
    EXPECT_EQ(out[0], Ramp(900));
    // Only 100 frames remain from 900, so output frame 100 is already silent and the time returns
    // to 0.
    EXPECT_EQ(out[2 * 100], 0.0f);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(source->time(), 0.0f);

    source->SetLoop(true);
    source->Play();
    out = Render(1500);
    // The clip wraps after 1000 frames; the other 500 of the 1500 leave the head at 500.
    EXPECT_EQ(out[2 * 1000], Ramp(0));
    EXPECT_TRUE(source->isPlaying());
    EXPECT_FLOAT_EQ(source->time(), 500.0f / kRate);
    // Seeking while playing.
    source->SetTime(100.0f / kRate);
    EXPECT_EQ(Render(1)[0], Ramp(100));
}

TEST_F(AudioSourceTest, PauseSetTimeAndPlayStartsThere) {
    source->SetClip(RampClip(4800));
    source->Play();
    Render(300);
    source->Pause();
    source->SetTime(1000.0f / kRate);
    // Play after a pause takes the newly set time, not frame 300 where the pause fell.
    source->Play();
    EXPECT_EQ(Render(1)[0], Ramp(1000));
}

TEST_F(AudioSourceTest, PlayScheduledStartsOnItsFrame) {
    source->SetClip(RampClip(1000));
    // Moves the clock to 256 first, so the start is tested against a running clock: frame 356
    // overall, index 100 of the next block.
    Render(256);
    source->PlayScheduled(AudioSettings::dspTime() + 100.0 / kRate);
    // A source waiting for its scheduled start already counts as playing.
    EXPECT_TRUE(source->isPlaying());
    const std::vector<float> out = Render(256);
    EXPECT_EQ(out[2 * 99], 0.0f);
    EXPECT_EQ(out[2 * 100], Ramp(0));
}

TEST_F(AudioSourceTest, VolumeMuteAndOneShotsMix) {
    source->SetClip(RampClip(1000));
    source->SetVolume(0.5f);
    source->Play();
    source->PlayOneShot(RampClip(1000), 0.5f);
    // The one-shot's own 0.5 is multiplied by the source's 0.5, giving 0.25.
    EXPECT_EQ(Render(1)[0], Ramp(0) * 0.5f + Ramp(0) * 0.25f);
    source->SetVolume(2.0f);
    EXPECT_EQ(source->volume(), 1.0f);
    // Volume is capped at 1 and reaches sounds already playing: the clip is now at 1 and the
    // one-shot at 0.5.
    EXPECT_EQ(Render(1)[0], Ramp(1) + Ramp(1) * 0.5f);
    source->SetMute(true);
    EXPECT_EQ(Render(1)[0], 0.0f);
    source->SetMute(false);
    source->Stop();
    EXPECT_EQ(Render(1)[0], 0.0f) << "Stop ends the one-shots too";
}

TEST_F(AudioSourceTest, LowPassFilterOnTheObjectAttenuatesAToneAboveItsCutoff) {
    source->SetClip(ToneClip(8000));
    source->SetLoop(true);
    source->Play();
    // The first 2400 frames are left out so that the measurement compares settled sound, here and
    // after each filter change.
    const double open = Rms(Render(4800), 2400);
    EXPECT_NEAR(open, 0.5 / std::sqrt(2.0), 0.01);

    auto* filter = source->gameObject()->AddComponent<AudioLowPassFilter>();
    filter->SetCutoffFrequency(1000);
    filter->SetLowpassResonanceQ(1);
    Step(); // the source takes the filter at its LateUpdate
    const double filtered = Rms(Render(4800), 2400);
    EXPECT_LT(filtered, open * 0.05);

    filter->SetCutoffFrequency(22000); // the menus' "off" value
    Step();
    // A cutoff of 22000 may still touch the tone a little, hence 10 percent; once disabled, the
    // filter must leave no trace beyond 1e-3.
    EXPECT_NEAR(Rms(Render(4800), 2400), open, open * 0.1);
    filter->SetEnabled(false);
    Step();
    EXPECT_NEAR(Rms(Render(4800), 2400), open, 1e-3);
}

TEST_F(AudioSourceTest, HighPassFilterAttenuatesAToneBelowItsCutoff) {
    // Added before Play, so the filter applies from the start without a Step. The 250 Hz tone lies
    // four octaves below the cutoff.
    source->gameObject()->AddComponent<AudioHighPassFilter>()->SetCutoffFrequency(4000);
    source->SetClip(ToneClip(250));
    source->SetLoop(true);
    source->Play();
    EXPECT_LT(Rms(Render(9600), 4800), 0.01);
}

TEST_F(AudioSourceTest, PlayOnAwakePlaysWhenEnabledWithAClip) {
    source->SetPlayOnAwake(true);
    source->SetClip(RampClip(100));
    // Setting the enabled state it already has does nothing, so it is switched off first to make
    // the next line a real enable.
    source->SetEnabled(false);
    source->SetEnabled(true);
    EXPECT_TRUE(source->isPlaying());
    source->SetEnabled(false);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, ResetOfTheDeviceStopsTheSource) {
    // One second of sound, far more than is rendered, so the stop can only come from the reset.
    source->SetClip(RampClip(48000));
    source->Play();
    Render(256);
    AudioConfiguration configuration = AudioSettings::GetConfiguration();
    configuration.dspBufferSize = 512;
    ASSERT_TRUE(AudioSettings::Reset(configuration));
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(source->time(), 0.0f);
    EXPECT_EQ(Render(1)[0], 0.0f);
    // The same source plays again on the reopened device, from the first frame.
    source->Play();
    EXPECT_EQ(Render(1)[0], Ramp(0));
}

} // namespace
} // namespace Engine
