/*
 * Drives a mixer without any device: each test queues voices with Play, pulls frames with Render
 * and reads the result sample by sample. Rendering is what moves the mixer's clock and the voices'
 * positions, so the order of Render and control calls decides the expected numbers. Ramp data
 * makes every output value tell which source frame it came from.
 */
#include "engine/audio/AudioMixer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace Engine {
namespace {

constexpr int kRate = 48000;

// Frame i holds (i + 1, -(i + 1)).
std::shared_ptr<PcmBuffer> Ramp(int frames) {
    // Values start at 1, so the first frame can be told from silence, and the opposite signs show
    // swapped channels.
    auto data = std::make_shared<PcmBuffer>();
    data->rate = kRate;
    data->frames = frames;
    for (int i = 0; i < frames; ++i) {
        data->samples.push_back(static_cast<float>(i + 1));
        data->samples.push_back(-static_cast<float>(i + 1));
    }
    return data;
}

class AudioMixerTest : public testing::Test {
protected:
    std::vector<float> Render(int frames) {
        // Interleaved stereo: the left sample of frame i is at 2 * i, the right one after it.
        std::vector<float> out(static_cast<size_t>(frames) * 2);
        mixer.Render(out.data(), frames);
        return out;
    }

    AudioMixer mixer{kRate};
};

TEST_F(AudioMixerTest, PlaysFromThePositionAtTheVolumeAndEnds) {
    const AudioMixer::VoiceId voice = mixer.Play({.data = Ramp(100), .volume = 0.5f, .position = 40});
    ASSERT_NE(voice, 0u);
    EXPECT_EQ(mixer.Position(voice), 40);
    EXPECT_FALSE(mixer.HasEnded(voice));
    const std::vector<float> out = Render(100);
    EXPECT_EQ(out[0], 41 * 0.5f);
    EXPECT_EQ(out[1], -41 * 0.5f);
    // From position 40, 60 frames are left: output frame 59 is the last, with value 100, and frame
    // 60 is silent.
    EXPECT_EQ(out[2 * 59], 100 * 0.5f);
    EXPECT_EQ(out[2 * 60], 0.0f);
    EXPECT_TRUE(mixer.HasEnded(voice));
}

TEST_F(AudioMixerTest, LoopWrapsToTheStart) {
    const AudioMixer::VoiceId voice = mixer.Play({.data = Ramp(10), .loop = true});
    const std::vector<float> out = Render(25);
    EXPECT_EQ(out[2 * 9], 10.0f);
    EXPECT_EQ(out[2 * 10], 1.0f);
    // 25 frames are two full passes of 10 and 5 more, so the last one holds 5 and the position is
    // 5.
    EXPECT_EQ(out[2 * 24], 5.0f);
    EXPECT_EQ(mixer.Position(voice), 5);
    mixer.SetLoop(voice, false);
    // With looping off, the 5 frames left run out within these 10.
    Render(10);
    EXPECT_TRUE(mixer.HasEnded(voice));
}

TEST_F(AudioMixerTest, ScheduledStartIsExactAndAPastOneStartsAtOnce) {
    Render(64);
    // The start is on the mixer's clock, already at 64, so the sound begins at frame 30 of the
    // next block.
    const AudioMixer::VoiceId later = mixer.Play({.data = Ramp(10), .startFrame = 64 + 30});
    std::vector<float> out = Render(64);
    EXPECT_EQ(out[2 * 29], 0.0f);
    EXPECT_EQ(out[2 * 30], 1.0f);
    EXPECT_TRUE(mixer.HasEnded(later));
    mixer.Play({.data = Ramp(10), .startFrame = 5});
    out = Render(4);
    EXPECT_EQ(out[0], 1.0f);
}

TEST_F(AudioMixerTest, PauseHoldsThePositionAndSeekMovesIt) {
    const AudioMixer::VoiceId voice = mixer.Play({.data = Ramp(1000)});
    Render(100);
    mixer.SetPaused(voice, true);
    EXPECT_EQ(Render(50)[0], 0.0f);
    EXPECT_EQ(mixer.Position(voice), 100);
    mixer.SetPaused(voice, false);
    EXPECT_EQ(Render(1)[0], 101.0f);
    mixer.Seek(voice, 500);
    EXPECT_EQ(mixer.Position(voice), 500);
    EXPECT_EQ(Render(1)[0], 501.0f);
    mixer.SetVolume(voice, 2.0f);
    // The two single-frame renders moved the head to 501, whose value 502 is doubled.
    EXPECT_EQ(Render(1)[0], 1004.0f);
}

TEST_F(AudioMixerTest, StopEndsAtOnceAndFreesTheVoiceForAnother) {
    std::vector<AudioMixer::VoiceId> voices;
    for (int i = 0; i < AudioMixer::kMaxVoices; ++i) {
        voices.push_back(mixer.Play({.data = Ramp(1000), .loop = true}));
        ASSERT_NE(voices.back(), 0u);
    }
    EXPECT_EQ(mixer.Play({.data = Ramp(10)}), 0u) << "every voice is busy";
    mixer.Stop(voices[3]);
    EXPECT_TRUE(mixer.HasEnded(voices[3]));
    const AudioMixer::VoiceId next = mixer.Play({.data = Ramp(10)});
    EXPECT_NE(next, 0u);
    // A freed voice gets a new id, so the old id keeps reporting its own sound as ended.
    EXPECT_NE(next, voices[3]);
    mixer.StopAll();
    EXPECT_EQ(Render(8)[0], 0.0f);
    for (const AudioMixer::VoiceId voice : voices) {
        EXPECT_TRUE(mixer.HasEnded(voice));
    }
    EXPECT_EQ(mixer.Play({.data = nullptr}), 0u);
}

TEST_F(AudioMixerTest, FiltersRunOnTheVoice) {
    auto data = std::make_shared<PcmBuffer>();
    data->rate = kRate;
    data->frames = 4800;
    for (int i = 0; i < 4800; ++i) {
        const float v = i % 2 == 0 ? 0.5f : -0.5f; // the highest tone there is
        data->samples.push_back(v);
        data->samples.push_back(v);
    }
    const AudioMixer::VoiceId voice =
        mixer.Play({.data = data,
                    .loop = true,
                    .filters = {BiquadFilter::Coefficients::Make(BiquadFilter::Kind::LowPass, 500, 1, kRate)}});
    // One whole pass of the loop; frame 4000 is read once the filter has settled.
    std::vector<float> out = Render(4800);
    EXPECT_LT(std::fabs(out[2 * 4000]), 0.01f);
    mixer.SetFilters(voice, {});
    out = Render(10);
    EXPECT_EQ(std::fabs(out[0]), 0.5f);
}

TEST_F(AudioMixerTest, DataOutlivesItsOwnerWhileAVoicePlaysIt) {
    std::weak_ptr<PcmBuffer> watch;
    {
        auto data = Ramp(1000);
        watch = data;
        mixer.Play({.data = data});
    }
    EXPECT_FALSE(watch.expired());
    EXPECT_EQ(Render(1)[0], 1.0f);
    // One frame was rendered before, so this runs past the end of the 1000, yet the buffer is let
    // go only by the next Play.
    Render(1000);
    mixer.Play({.data = Ramp(1)}); // any caller-side call sweeps
    EXPECT_TRUE(watch.expired());
}

} // namespace
} // namespace Engine
