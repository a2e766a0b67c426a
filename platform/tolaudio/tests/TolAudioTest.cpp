/*
 * Drives the audio library through its C interface, mostly on the manual device, where the clock
 * moves only by the frames a test renders. Sounds are mostly ramps whose sample value names the
 * source frame, so a rendered buffer shows which source frame landed on which output frame and can
 * be compared exactly. The output, the handles, the mixer gains and the environment variables are
 * shared by the whole process, so the fixture makes a new output before each test and clears that
 * state afterwards. The last tests turn to the SDL2 device and to several threads at once, where
 * only clock progress, return values and survival can be checked.
 */
#include "platform/tolaudio/TolAudio.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace {

// Start times are written as frame / kRate in seconds; the library multiplies by the rate and
// rounds, which gives the same whole frame back.
constexpr int32_t kRate = 48000;
constexpr uint16_t kNone = 0xFFFF;
constexpr uint16_t kInstant = TolAudio_MixerInstant;

// Frame i holds (i + 1, -(i + 1)) times scale: every value is exact, and every frame tells where it came from.
std::vector<float> Ramp(int frames, float scale = 1.0f) {
    // Two floats per frame, left then right. The values stay exact because floats hold whole
    // numbers up to 2^24, and the largest used here is 1000 x 1000.
    std::vector<float> samples(static_cast<size_t>(frames) * 2);
    for (int i = 0; i < frames; ++i) {
        samples[2 * i] = static_cast<float>(i + 1) * scale;
        samples[2 * i + 1] = -static_cast<float>(i + 1) * scale;
    }
    return samples;
}

// Tests run on the manual device: the output moves only when the test renders.
class TolAudioTest : public testing::Test {
protected:
    void SetUp() override {
        // Must come before TolAudio_Create, which reads the variable to choose the device.
        setenv("TOLAUDIO_DEVICE", "manual", 1);
        ASSERT_EQ(TolAudio_Create(kRate), 1);
    }

    // Destroying the output does not free handles, so they are released separately. The result of
    // TolAudio_Destroy is ignored because a test may have ended its output already. The gains go
    // back to 1 so that a test that changes them cannot affect the next one.
    void TearDown() override {
        TolAudio_Destroy();
        TolAudio_ReleaseAllAudio();
        TolAudio_SetMixerVolume(0, 1.0f);
        TolAudio_SetMixerVolume(1, 1.0f);
        unsetenv("TOLAUDIO_DEVICE");
    }

    TolAudio_Handle Sound(int frames, float scale = 1.0f, int rate = kRate) {
        const std::vector<float> samples = Ramp(frames, scale);
        return TolAudio_CreateAudioWithData(samples.data(), frames, rate);
    }

    // Renders frames in blocks of the given size and returns them all.
    static std::vector<float> Render(int frames, int block = 256) {
        // The filler is neither silence nor a value a test expects, so a frame that the library
        // leaves unwritten shows up as a mismatch.
        std::vector<float> out(static_cast<size_t>(frames) * 2, -99.0f);
        for (int done = 0; done < frames;) {
            // The last block may be shorter: 2000 frames in blocks of 256 are seven full blocks
            // and one of 208.
            const int count = std::min(block, frames - done);
            // The full count comes back only from a manual output that is not paused. The loop
            // advances by count and not by the result, so it ends even when rendering is refused.
            EXPECT_EQ(TolAudio_Manual_Render(out.data() + 2 * done, count), count);
            done += count;
        }
        return out;
    }

    // Returns -1 when the whole buffer is silent. A ramp begins at 1 and not at 0, so its first
    // frame already counts as sounding.
    static int64_t FirstSoundingFrame(const std::vector<float>& out) {
        for (size_t i = 0; i < out.size(); i += 2) {
            if (out[i] != 0.0f || out[i + 1] != 0.0f) {
                return static_cast<int64_t>(i / 2);
            }
        }
        return -1;
    }

    // Expects output frames [from, to) to hold the ramp's frames starting at sourceFrame, times gain.
    static void ExpectRamp(const std::vector<float>& out, int64_t from, int64_t to, int64_t sourceFrame, float gain) {
        // Frame indices count from the start of out, not from the start of the output clock. With
        // from 0 and sourceFrame 500, the first expected value is 501 times gain. The assertions
        // leave this helper at the first wrong frame, which avoids hundreds of follow-on failures,
        // but the calling test goes on.
        for (int64_t n = from; n < to; ++n) {
            const float expected = static_cast<float>(sourceFrame + (n - from) + 1) * gain;
            ASSERT_EQ(out[2 * n], expected) << "frame " << n;
            ASSERT_EQ(out[2 * n + 1], -expected) << "frame " << n;
        }
    }

    static void ExpectSilence(const std::vector<float>& out, int64_t from, int64_t to) {
        for (int64_t n = from; n < to; ++n) {
            ASSERT_EQ(out[2 * n], 0.0f) << "frame " << n;
            ASSERT_EQ(out[2 * n + 1], 0.0f) << "frame " << n;
        }
    }
};

TEST_F(TolAudioTest, ScheduledSoundHasItsFirstFrameExactlyAtItsTime) {
    struct Case {
        int64_t frame;
        int block;
    };
    // The starts fall on the first frame, inside a block, exactly on a block boundary (256) and in
    // later blocks. The last two pairs use one-frame blocks and a block longer than the wait for
    // the start, so the start frame must not depend on how the output is cut up.
    const Case cases[] = {{0, 256}, {100, 256}, {256, 256}, {300, 256}, {1000, 256}, {1001, 1}, {777, 1000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "frame " << c.frame << ", block " << c.block);
        // Replaces the output of the previous case and so sets the clock back to 0, which makes an
        // index in out equal to the output frame.
        ASSERT_EQ(TolAudio_Create(kRate), 1);
        TolAudio_Handle sound = Sound(500);
        // 1001 / 48000 has no exact binary form; the library has to round, not truncate, to land
        // on frame 1001.
        const double time = static_cast<double>(c.frame) / kRate;
        EXPECT_EQ(TolAudio_PlayScheduled(sound, time, 0.5f, kInstant, 7), 7);
        const std::vector<float> out = Render(2000, c.block);
        EXPECT_EQ(FirstSoundingFrame(out), c.frame);
        ExpectRamp(out, c.frame, c.frame + 500, 0, 0.5f);
        ExpectSilence(out, c.frame + 500, 2000);
        TolAudio_ReleaseAudio(sound);
    }
}

TEST_F(TolAudioTest, PastStartPlaysPartWayAsIfStartedOnTime) {
    TolAudio_Handle sound = Sound(2000);
    // Moves the clock to frame 1000, so the start asked for below lies 500 frames in the past and
    // the first 500 source frames are skipped.
    Render(1000);
    EXPECT_EQ(TolAudio_PlayScheduled(sound, 500.0 / kRate, 1.0f, kInstant, 1), 1);
    const std::vector<float> out = Render(1600);
    // Output frame 1000 + k holds source frame 500 + k, until the sound's end at output frame 2500.
    ExpectRamp(out, 0, 1500, 500, 1.0f);
    ExpectSilence(out, 1500, 1600);
}

TEST_F(TolAudioTest, StartWhoseSoundIsAlreadyOverStartsNothing) {
    TolAudio_Handle sound = Sound(100);
    Render(1000);
    // 100 frames from 800 end at 900, well before the clock at 1000.
    EXPECT_EQ(TolAudio_PlayScheduled(sound, 800.0 / kRate, 1.0f, kInstant, 1), kNone);
    EXPECT_EQ(TolAudio_PlayScheduled(sound, 900.0 / kRate, 1.0f, kInstant, 2), kNone);      // ends on the current frame
    EXPECT_EQ(TolAudio_PlayScheduled(sound, 901.0 / kRate, 1.0f, kInstant, kNone), 0x8000); // one frame is left
    const std::vector<float> out = Render(256);
    // The start at 901 leaves source frame 99 for output frame 1000, so a single frame with the
    // value 100 is heard.
    ExpectRamp(out, 0, 1, 99, 1.0f);
    ExpectSilence(out, 1, 256);
}

TEST_F(TolAudioTest, PlayStartsAtTheNextFrameAndPlayDelayedAfterTheClock) {
    TolAudio_Handle sound = Sound(300);
    Render(512);
    EXPECT_EQ(TolAudio_Play(sound, 1.0f, kInstant, 1), 1);
    // The delay counts from the clock at 512, so the voice starts at output frame 1512, which is
    // index 1000 in the buffer rendered next. The first voice ends at index 300, so the two never
    // overlap and each ramp can be checked alone.
    EXPECT_EQ(TolAudio_PlayDelayed(sound, 1000.0 / kRate, 2.0f, kInstant, 2), 2);
    const std::vector<float> out = Render(2000);
    ExpectRamp(out, 0, 300, 0, 1.0f);
    ExpectSilence(out, 300, 1000);
    ExpectRamp(out, 1000, 1300, 0, 2.0f);
    // 512 frames rendered before the plays plus 2000 after them.
    EXPECT_DOUBLE_EQ(TolAudio_GetOutputDSPTime(), 2512.0 / kRate);
}

TEST_F(TolAudioTest, PlayOnABusyManualChannelReplacesItsVoice) {
    TolAudio_Handle first = Sound(1000);
    // The scale of 1000 sets the two sounds apart: if the first voice went on below the second,
    // the first frame after the change would be 1257 instead of 1000.
    TolAudio_Handle second = Sound(1000, 1000.0f);
    EXPECT_EQ(TolAudio_Play(first, 1.0f, kInstant, 5), 5);
    const std::vector<float> before = Render(256);
    EXPECT_EQ(TolAudio_Play(second, 1.0f, kInstant, 5), 5);
    const std::vector<float> after = Render(256);
    ExpectRamp(before, 0, 256, 0, 1.0f);
    ExpectRamp(after, 0, 256, 0, 1000.0f);
    // The same channel number on the other mixer is another voice.
    EXPECT_EQ(TolAudio_Play(first, 1.0f, TolAudio_MixerBuffered, 5), 5);
    const std::vector<float> both = Render(1);
    // The second sound has played 256 frames and is at its 257th, worth 257000, while the first
    // sound starts again with 1 on the other mixer.
    EXPECT_EQ(both[0], 257.0f * 1000.0f + 1.0f);
}

TEST_F(TolAudioTest, StopSilencesAtOnceAndCancelsAPendingStart) {
    TolAudio_Handle sound = Sound(5000);
    EXPECT_EQ(TolAudio_Play(sound, 1.0f, kInstant, 1), 1);
    EXPECT_EQ(TolAudio_PlayScheduled(sound, 1000.0 / kRate, 1.0f, kInstant, 2), 2);
    // After this the first voice still has 4744 frames left and the second would start 744 frames
    // later. Both fall inside the 4000 frames checked below, so either stop failing would be
    // heard.
    Render(256);
    EXPECT_EQ(TolAudio_Stop(kInstant, 1), 1);
    EXPECT_EQ(TolAudio_Stop(kInstant, 2), 2);
    EXPECT_EQ(TolAudio_Stop(kInstant, 3), 3); // idle: harmless
    ExpectSilence(Render(4000), 0, 4000);
    EXPECT_EQ(TolAudio_Stop(kInstant, kNone), kNone);
}

TEST_F(TolAudioTest, PauseStopsTheClock) {
    Render(256);
    EXPECT_DOUBLE_EQ(TolAudio_GetOutputDSPTime(), 256.0 / kRate);
    TolAudio_Handle sound = Sound(1000);
    EXPECT_EQ(TolAudio_Play(sound, 1.0f, kInstant, 1), 1);
    TolAudio_Pause(1);
    EXPECT_EQ(TolAudio_IsPaused(), 1);
    // Filled with ones to prove that a refused render still writes silence over the buffer.
    std::vector<float> out(512, 1.0f);
    EXPECT_EQ(TolAudio_Manual_Render(out.data(), 256), 0);
    ExpectSilence(out, 0, 256);
    EXPECT_DOUBLE_EQ(TolAudio_GetOutputDSPTime(), 256.0 / kRate);
    TolAudio_Pause(0);
    EXPECT_EQ(TolAudio_IsPaused(), 0);
    // The voice was started before the pause and begins with its first frame now: paused time uses
    // up neither the clock nor the sound.
    ExpectRamp(Render(256), 0, 256, 0, 1.0f);
    EXPECT_DOUBLE_EQ(TolAudio_GetOutputDSPTime(), 512.0 / kRate);
}

TEST_F(TolAudioTest, SoundOfAnotherRateKeepsItsLengthInSeconds) {
    // One second of a 0.5 DC level at 44.1 kHz must last one second (48000 frames, within one) at 48 kHz.
    const std::vector<float> samples(44100 * 2, 0.5f);
    TolAudio_Handle sound = TolAudio_CreateAudioWithData(samples.data(), 44100, 44100);
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(TolAudio_TestAudio(sound), 44100);
    EXPECT_EQ(TolAudio_Play(sound, 1.0f, kInstant, 1), 1);
    const std::vector<float> out = Render(50000);
    // With -1 as the start value, last + 1 is the length in frames, and 0 if nothing sounded.
    int64_t last = -1;
    for (int64_t n = 0; n < 50000; ++n) {
        if (out[2 * n] != 0.0f) {
            last = n;
        }
    }
    EXPECT_NEAR(static_cast<double>(last + 1), 48000.0, 1.0);
    // Frame 24000 lies in the middle, far from both ends, so the constant level must come through
    // the rate conversion almost unchanged.
    EXPECT_NEAR(out[2 * 24000], 0.5f, 1e-4);
}

TEST_F(TolAudioTest, SoundOfAnotherRateKeepsItsPitch) {
    // A 1 kHz tone made at 44.1 kHz still crosses zero 2000 times a second at 48 kHz.
    std::vector<float> samples(44100 * 2);
    for (int i = 0; i < 44100; ++i) {
        samples[2 * i] = samples[2 * i + 1] = static_cast<float>(std::sin(2.0 * M_PI * 1000.0 * (i + 0.5) / 44100));
    }
    TolAudio_Handle sound = TolAudio_CreateAudioWithData(samples.data(), 44100, 44100);
    TolAudio_Play(sound, 1.0f, kInstant, 1);
    const std::vector<float> out = Render(48000);
    int crossings = 0;
    for (int n = 1; n < 48000; ++n) {
        // Counts a change between negative and non-negative. An exact zero belongs to the
        // non-negative side, so the run -0.1, 0, 0.1 is one crossing and not two.
        crossings += (out[2 * n - 2] < 0.0f) != (out[2 * n] < 0.0f) ? 1 : 0;
    }
    // 1000 cycles with two crossings each; the tolerance covers the two ends of the sound.
    EXPECT_NEAR(crossings, 2000, 2);
}

TEST_F(TolAudioTest, SoundOfAnotherRateKeepsItsTiming) {
    // A click half a second into a 44.1 kHz sound is heard half a second after its start at 48 kHz.
    std::vector<float> samples(44100 * 2, 0.0f);
    samples[2 * 22050] = samples[2 * 22050 + 1] = 1.0f;
    TolAudio_Handle sound = TolAudio_CreateAudioWithData(samples.data(), 44100, 44100);
    TolAudio_Play(sound, 1.0f, kInstant, 1);
    const std::vector<float> out = Render(48000);
    // Conversion may spread the click over neighbouring frames, so the test looks for the loudest
    // frame, not the first one that sounds. Frame 22050 at 44.1 kHz maps to 22050 x 48000 / 44100
    // = 24000; played without conversion, the click would stay at 22050.
    int64_t peak = 0;
    for (int64_t n = 0; n < 48000; ++n) {
        if (std::fabs(out[2 * n]) > std::fabs(out[2 * peak])) {
            peak = n;
        }
    }
    EXPECT_NEAR(static_cast<double>(peak), 24000.0, 1.0);
}

TEST_F(TolAudioTest, HandleMadeBeforeDestroyPlaysAfterTheNextCreate) {
    TolAudio_Handle sound = Sound(300);
    EXPECT_EQ(TolAudio_Play(sound, 1.0f, kInstant, 1), 1);
    EXPECT_EQ(TolAudio_Destroy(), 1);
    EXPECT_EQ(TolAudio_IsValid(), 0);
    EXPECT_EQ(TolAudio_GetOutputDSPTime(), 0.0);
    EXPECT_EQ(TolAudio_Play(sound, 1.0f, kInstant, 1), kNone); // no output
    // Ones again, since rendering without an output has to write silence too.
    std::vector<float> out(512, 1.0f);
    EXPECT_EQ(TolAudio_Manual_Render(out.data(), 256), 0);
    ExpectSilence(out, 0, 256);

    ASSERT_EQ(TolAudio_Create(kRate), 1);
    EXPECT_EQ(TolAudio_GetOutputDSPTime(), 0.0);
    EXPECT_EQ(TolAudio_Play(sound, 1.0f, kInstant, 1), 1);
    ExpectRamp(Render(300), 0, 300, 0, 1.0f);
    EXPECT_EQ(TolAudio_ReleaseAudio(sound), 1);
    // The first release made the handle unknown, so the second reports false.
    EXPECT_EQ(TolAudio_ReleaseAudio(sound), 0);
}

TEST_F(TolAudioTest, HandleMadeForAnotherOutputRateIsConvertedWhenPlayed) {
    // The vector is a temporary that ends with this statement, which works because the library
    // copies the samples during the call.
    TolAudio_Handle sound = TolAudio_CreateAudioWithData(std::vector<float>(2 * 4800, 0.25f).data(), 4800, kRate);
    // 4800 frames at 48000 are 0.1 seconds, which is 9600 frames at the new rate. The checks below
    // therefore take the middle (4800), the last frame (9599) and the silence from 9600 on.
    ASSERT_EQ(TolAudio_Create(96000), 1);
    EXPECT_EQ(TolAudio_Play(sound, 1.0f, kInstant, 1), 1);
    const std::vector<float> out = Render(10000);
    EXPECT_NEAR(out[2 * 4800], 0.25f, 1e-4);
    EXPECT_NE(out[2 * 9599], 0.0f);
    ExpectSilence(out, 9600, 10000);
}

TEST_F(TolAudioTest, ZeroAndReleasedHandlesPlayNothing) {
    TolAudio_Handle released = Sound(100);
    TolAudio_ReleaseAudio(released);
    // The zero handle is spelled with its type because the elements of a braced list in a range
    // for must all have the same type; a bare nullptr next to a handle would not compile.
    for (TolAudio_Handle handle : {TolAudio_Handle{nullptr}, released}) {
        EXPECT_EQ(TolAudio_Play(handle, 1.0f, kInstant, 1), kNone);
        EXPECT_EQ(TolAudio_Play(handle, 1.0f, kInstant, kNone), kNone);
        EXPECT_EQ(TolAudio_PlayScheduled(handle, 0.0, 1.0f, kInstant, 1), kNone);
        EXPECT_EQ(TolAudio_PlayDelayed(handle, 0.0, 1.0f, kInstant, 1), kNone);
        EXPECT_EQ(TolAudio_TestAudio(handle), 0);
        EXPECT_EQ(TolAudio_ReleaseAudio(handle), 0);
        // Null samples are valid and mean silence, so the refusal here can only come from the
        // handle.
        EXPECT_EQ(TolAudio_LoadAudio(handle, nullptr, 10, kRate), 0);
    }
    // Not the zero handle, yet it holds no data, so it cannot start until TolAudio_LoadAudio has
    // filled it.
    TolAudio_Handle empty = TolAudio_CreateAudio();
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(TolAudio_Play(empty, 1.0f, kInstant, 1), kNone);
    const std::vector<float> data = Ramp(10);
    EXPECT_EQ(TolAudio_LoadAudio(empty, data.data(), 10, kRate), 1);
    EXPECT_EQ(TolAudio_TestAudio(empty), 10);
    EXPECT_EQ(TolAudio_Play(empty, 1.0f, kInstant, 1), 1);
    ExpectRamp(Render(10), 0, 10, 0, 1.0f);
}

TEST_F(TolAudioTest, CreateAudioWithDataRejectsBadArgumentsAndTakesNullAsSilence) {
    const std::vector<float> data = Ramp(4);
    EXPECT_EQ(TolAudio_CreateAudioWithData(data.data(), -1, kRate), nullptr);
    EXPECT_EQ(TolAudio_CreateAudioWithData(data.data(), 4, 0), nullptr);
    EXPECT_EQ(TolAudio_CreateAudioWithData(data.data(), 4, -44100), nullptr);
    TolAudio_Handle silent = TolAudio_CreateAudioWithData(nullptr, 64, kRate);
    ASSERT_NE(silent, nullptr);
    EXPECT_EQ(TolAudio_TestAudio(silent), 64);
    // Silence made from null data is a real sound of 64 frames and takes a channel, unlike the
    // empty handle, which starts nothing.
    EXPECT_EQ(TolAudio_Play(silent, 1.0f, kInstant, 1), 1);
    ExpectSilence(Render(64), 0, 64);
    EXPECT_EQ(TolAudio_Create(0), 0);
    EXPECT_EQ(TolAudio_IsValid(), 1); // a refused rate leaves the output as it was
}

TEST_F(TolAudioTest, CallerDataIsCopiedBeforeTheCallReturns) {
    std::vector<float> data = Ramp(8);
    TolAudio_Handle sound = TolAudio_CreateAudioWithData(data.data(), 8, kRate);
    // Assigning the same size overwrites the samples in place, so a library that had kept the
    // pointer would now play zeros.
    data.assign(data.size(), 0.0f);
    TolAudio_Play(sound, 1.0f, kInstant, 1);
    ExpectRamp(Render(8), 0, 8, 0, 1.0f);
}

TEST_F(TolAudioTest, MixIsThePlainSumOfVoicesTimesTheirGains) {
    TolAudio_Handle a = Sound(256);
    TolAudio_Handle b = Sound(256, 0.25f);
    // The gain of a voice is multiplied by that of its mixer: the second sound gets 3 x 4 = 12.
    // Its first frame is 0.25 x 12 = 3, the first sound adds 0.5, and the mix is 3.5. These values
    // are exact in a float, so plain equality holds.
    TolAudio_SetMixerVolume(TolAudio_MixerBuffered, 4.0f);
    EXPECT_EQ(TolAudio_GetMixerVolume(TolAudio_MixerBuffered), 4.0f);
    EXPECT_EQ(TolAudio_Play(a, 0.5f, kInstant, 1), 1);
    EXPECT_EQ(TolAudio_Play(b, 3.0f, TolAudio_MixerBuffered, 1), 1);
    EXPECT_EQ(TolAudio_GetVolume(kInstant, 1), 0.5f);
    const std::vector<float> out = Render(256);
    for (int i = 0; i < 256; ++i) {
        const float v = static_cast<float>(i + 1);
        ASSERT_EQ(out[2 * i], v * 0.5f + v * 0.25f * (3.0f * 4.0f)) << i;
    }
    EXPECT_EQ(TolAudio_SetVolume(kInstant, 1, 0.0f), 1);
    EXPECT_EQ(TolAudio_GetVolume(kInstant, 1), 0.0f);
    EXPECT_EQ(TolAudio_SetMixerVolume(2, 1.0f), 0);
    EXPECT_EQ(TolAudio_Play(a, 1.0f, 2, 1), kNone); // no such mixer
}

TEST_F(TolAudioTest, AutomaticChannelIsNotHandedOutAgainWhileItsVoiceLasts) {
    // 200 rounds of 16 frames use up 3200 frames, so this voice is still sounding at the end of
    // the loop and its channel must not come up again.
    TolAudio_Handle longSound = Sound(10000);
    TolAudio_Handle shortSound = Sound(10);
    const uint16_t held = TolAudio_Play(longSound, 1.0f, kInstant, kNone);
    EXPECT_GE(held, 0x8000);
    std::vector<uint16_t> given;
    for (int i = 0; i < 200; ++i) {
        const uint16_t channel = TolAudio_Play(shortSound, 1.0f, kInstant, kNone);
        ASSERT_NE(channel, kNone);
        ASSERT_NE(channel, held);
        given.push_back(channel);
        Render(16); // the short sound ends
    }
    // std::unique finds only neighbouring duplicates, so the channels have to be sorted first.
    std::sort(given.begin(), given.end());
    EXPECT_EQ(std::unique(given.begin(), given.end()), given.end()) << "channels go round, not back";
    EXPECT_EQ(TolAudio_Stop(kInstant, held), held);
}

TEST_F(TolAudioTest, BufferAndLatencyReadsDescribeTheOutput) {
    EXPECT_DOUBLE_EQ(TolAudio_GetOutputBufferSize(), 256.0 / kRate);
    EXPECT_EQ(TolAudio_GetOutputBufferPadding(), 0.0);
    EXPECT_EQ(TolAudio_GetOutputLatencyMeasured(), 0.0);
    // 256 frames at 48 kHz last about 5.3 ms, below the limit of 10 ms; the 1024 frames set below
    // last about 21.3 ms.
    EXPECT_EQ(TolAudio_IsLowLatency(), 1);
    setenv("TOLAUDIO_BUFFER_FRAMES", "1024", 1);
    ASSERT_EQ(TolAudio_Create(kRate), 1);
    // The size was read when the output was made, so the variable can go at once, and later
    // outputs get the default again.
    unsetenv("TOLAUDIO_BUFFER_FRAMES");
    EXPECT_DOUBLE_EQ(TolAudio_GetOutputBufferSize(), 1024.0 / kRate);
    EXPECT_EQ(TolAudio_IsLowLatency(), 0);
}

// Global because the log callback is a plain function pointer with no argument for user data.
std::vector<std::string> g_logLines;
void CollectLog(const char* line) {
    g_logLines.emplace_back(line);
}

TEST_F(TolAudioTest, DebugLogFunctionReceivesDiagnostics) {
    g_logLines.clear();
    TolAudio_SetDebugLogFunction(&CollectLog);
    EXPECT_EQ(TolAudio_Create(kRate), 1);
    EXPECT_EQ(TolAudio_Create(5), 0);
    TolAudio_SetDebugLogFunction(nullptr);
    // One line for each of the two calls, in call order: the output that started, then the refused
    // rate of 5. Replacing the output made in SetUp must not add a line of its own.
    ASSERT_EQ(g_logLines.size(), 2u);
    EXPECT_NE(g_logLines[0].find("48000 Hz"), std::string::npos);
    EXPECT_NE(g_logLines[1].find("5 Hz"), std::string::npos);
}

TEST_F(TolAudioTest, ExportsEveryEntryPointByName) {
    // RTLD_NOW resolves the library's undefined functions while it loads, so a missing dependency
    // fails here with a message from dlerror.
    void* library = dlopen(TOLAUDIO_LIBRARY_FILE, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    // Kept by hand, without the common prefix: an entry point added to the header is checked only
    // once its name is added here.
    const char* names[] = {"Create",
                           "Destroy",
                           "IsValid",
                           "Pause",
                           "IsPaused",
                           "CreateAudio",
                           "CreateAudioWithData",
                           "ReleaseAudio",
                           "ReleaseAllAudio",
                           "LoadAudio",
                           "TestAudio",
                           "Play",
                           "PlayScheduled",
                           "PlayDelayed",
                           "Stop",
                           "SetVolume",
                           "GetVolume",
                           "SetMixerVolume",
                           "GetMixerVolume",
                           "GetOutputDSPTime",
                           "GetOutputBufferSize",
                           "GetOutputBufferPadding",
                           "GetOutputLatencyMeasured",
                           "IsLowLatency",
                           "SetDebugLogFunction",
                           "Manual_Render"};
    for (const char* name : names) {
        const std::string symbol = std::string("TolAudio_") + name;
        // The lookup uses the plain name, so it also fails for a function that lost its C linkage
        // and was exported under a C++ mangled name.
        EXPECT_NE(dlsym(library, symbol.c_str()), nullptr) << symbol;
    }
    dlclose(library);
}

TEST_F(TolAudioTest, DeviceOutputRunsItsClockWithoutASoundCard) {
    // SetUp has made a manual output; the variable must be gone before the next TolAudio_Create
    // for it to open the device.
    TolAudio_Destroy();
    unsetenv("TOLAUDIO_DEVICE");
    ASSERT_EQ(TolAudio_Create(kRate), 1);
    EXPECT_GT(TolAudio_GetOutputBufferPadding(), 0.0);
    TolAudio_Handle sound = Sound(48000);
    EXPECT_NE(TolAudio_Play(sound, 1.0f, kInstant, kNone), kNone);
    // The device moves the clock on its own, so the test has to wait for it. 0.05 seconds are 2400
    // frames, and the limit of five seconds keeps a clock that stands still from hanging the test.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (TolAudio_GetOutputDSPTime() < 0.05 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_GE(TolAudio_GetOutputDSPTime(), 0.05);
    TolAudio_Pause(1);
    // Read after the pause call has returned, from which point the clock may not move by a single
    // frame. The 50 ms that follow would hold about nine buffers of 256 frames.
    const double paused = TolAudio_GetOutputDSPTime();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(TolAudio_GetOutputDSPTime(), paused);
    TolAudio_Pause(0);
    EXPECT_EQ(TolAudio_ReleaseAudio(sound), 1);
    EXPECT_EQ(TolAudio_Destroy(), 1);
}

// Handles are made, played and released on several threads while the output renders and is destroyed and made
// again. Run under ThreadSanitizer, this must come out clean; anywhere, it must not crash or leak.
void Hammer(bool manual) {
    constexpr int kThreads = 4;
    constexpr int kRounds = 300;
    std::atomic<bool> done{false};
    std::atomic<int> rendered{0};
    // In manual mode this thread is the one that moves the output. On a device it only keeps
    // reading the clock while outputs come and go.
    std::thread renderer([&] {
        std::vector<float> out(512);
        while (!done.load()) {
            if (manual) {
                // Adds 0 while the output is missing or paused, so the total counts only frames
                // that were really mixed.
                rendered += TolAudio_Manual_Render(out.data(), 256);
            } else {
                std::this_thread::yield();
            }
            (void)TolAudio_GetOutputDSPTime();
        }
    });
    std::vector<std::thread> workers;
    for (int t = 0; t < kThreads; ++t) {
        // t is copied because the loop goes on changing it while the threads run.
        workers.emplace_back([t] {
            const std::vector<float> data = Ramp(64 + 32 * t);
            std::vector<TolAudio_Handle> kept;
            for (int round = 0; round < kRounds; ++round) {
                // Two source rates against an output that alternates between 48000 and 44100, so
                // sounds both with and without conversion come up.
                const int rate = round % 3 == 0 ? 44100 : kRate;
                TolAudio_Handle sound = TolAudio_CreateAudioWithData(data.data(), 64 + 32 * t, rate);
                ASSERT_NE(sound, nullptr);
                // The results of both plays are ignored: the output may be gone at this moment,
                // and then 0xFFFF is the right answer.
                TolAudio_Play(sound, 0.1f, kInstant, kNone);
                // Each thread has its own named channel, so a new start here replaces this
                // thread's previous one, which may still be pending.
                TolAudio_PlayScheduled(sound, TolAudio_GetOutputDSPTime() + 0.001, 0.1f, kInstant,
                                       static_cast<uint16_t>(t));
                (void)TolAudio_TestAudio(sound);
                if (round % 4 == 0) {
                    kept.push_back(sound); // released later, while other voices may still play it
                } else {
                    // Released straight after the plays, so the handle can go while its voices are
                    // pending or sounding.
                    TolAudio_ReleaseAudio(sound);
                }
                if (round % 16 == 0) {
                    TolAudio_Stop(kInstant, static_cast<uint16_t>(t));
                    // Frees the handles gathered since the last such round, for example those of
                    // rounds 4, 8, 12 and 16.
                    for (TolAudio_Handle old : kept) {
                        TolAudio_ReleaseAudio(old);
                    }
                    kept.clear();
                }
            }
            // The last cleanup in the loop is at round 288, so the handles of rounds 292 and 296
            // are still held here.
            for (TolAudio_Handle old : kept) {
                TolAudio_ReleaseAudio(old);
            }
        });
    }
    for (int cycle = 0; cycle < 20; ++cycle) {
        // Expecting 1 is sound because no other thread creates or destroys the output, each cycle
        // ends with a new one, and the caller must enter with one in place.
        EXPECT_EQ(TolAudio_Destroy(), 1);
        // Leaves a gap without an output, so that the workers' plays and clock reads also meet
        // that state.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        EXPECT_EQ(TolAudio_Create(cycle % 2 == 0 ? kRate : 44100), 1);
        TolAudio_Pause(cycle % 5 == 4 ? 1 : 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // The last cycle, 19, leaves the output paused; this lets it run again while the workers
    // finish.
    TolAudio_Pause(0);
    for (std::thread& worker : workers) {
        worker.join();
    }
    // Set only after the workers have joined, so the output is rendered or polled for as long as
    // they run. The renderer must be joined before this function returns, since it uses done and
    // rendered by reference.
    done = true;
    renderer.join();
    if (manual) {
        EXPECT_GT(rendered.load(), 0);
    }
}

TEST_F(TolAudioTest, HandlesAreSafeOnAnyThreadWhileTheManualOutputRendersAndIsRecreated) {
    // The variable set in SetUp is still in place, so the outputs made again inside are manual
    // too.
    Hammer(true);
}

TEST_F(TolAudioTest, HandlesAreSafeOnAnyThreadWhileTheDeviceRunsAndIsRecreated) {
    TolAudio_Destroy();
    // Stays unset during the run, so the outputs made again inside Hammer also open the device.
    unsetenv("TOLAUDIO_DEVICE");
    ASSERT_EQ(TolAudio_Create(kRate), 1);
    Hammer(false);
}

} // namespace
