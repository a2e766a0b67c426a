/*
 * Exercises the shared audio output: its defaults, its clock, and what a reset does to voices and
 * configuration. The settings are static and outlast a test, so each test first chooses the manual
 * or the real device. With the manual one, time moves only when the test advances it, which makes
 * clock values exact.
 */
#include "engine/audio/AudioSettings.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"

namespace Engine {
namespace {

TEST(AudioSettingsTest, DefaultsAndTheManualClock) {
    AudioSettings::UseManualDevice(true);
    EXPECT_EQ(AudioSettings::outputSampleRate(), 48000);
    EXPECT_EQ(AudioSettings::GetConfiguration(), (AudioConfiguration{48000, 256}));
    ASSERT_NE(AudioSettings::mixer(), nullptr);
    EXPECT_TRUE(AudioSettings::usingManualDevice());
    EXPECT_EQ(AudioSettings::dspTime(), 0.0);
    AudioSettings::AdvanceManual(0.5);
    EXPECT_DOUBLE_EQ(AudioSettings::dspTime(), 0.5);
    AudioSettings::AdvanceManual(1.0 / 60.0);
    // Half a second is 24000 frames and a sixtieth is 800 more, 24800 in all.
    EXPECT_DOUBLE_EQ(AudioSettings::dspTime(), 24800.0 / 48000.0);
}

TEST(AudioSettingsTest, ResetWithANewBufferSizeReopensTheDeviceAndStopsItsVoices) {
    AudioSettings::UseManualDevice(true);
    AudioMixer* before = AudioSettings::mixer();
    ASSERT_NE(before, nullptr);
    const uint64_t generation = AudioSettings::deviceGeneration();
    const std::shared_ptr<AudioClip> clip = AudioClip::Create("tone", 48000, 1, 48000);
    // The voice loops, so only the reset can end it.
    const AudioMixer::VoiceId voice = before->Play({.data = clip->PlaybackData(48000), .loop = true});
    ASSERT_NE(voice, 0u);
    AudioSettings::AdvanceManual(0.25);

    AudioConfiguration configuration = AudioSettings::GetConfiguration();
    configuration.dspBufferSize = 1024;
    ASSERT_TRUE(AudioSettings::Reset(configuration));
    EXPECT_EQ(AudioSettings::GetConfiguration().dspBufferSize, 1024);
    EXPECT_NE(AudioSettings::deviceGeneration(), generation);
    AudioMixer* after = AudioSettings::mixer();
    ASSERT_NE(after, nullptr);
    // The old id is put to the new mixer, which must report it as ended.
    EXPECT_TRUE(after->HasEnded(voice));
    // The clock goes on from where it was.
    EXPECT_DOUBLE_EQ(AudioSettings::dspTime(), 0.25);
    AudioSettings::AdvanceManual(0.25);
    EXPECT_DOUBLE_EQ(AudioSettings::dspTime(), 0.5);

    // A buffer size of 0 is refused, and the configuration in force stays.
    EXPECT_FALSE(AudioSettings::Reset({48000, 0}));
    EXPECT_EQ(AudioSettings::GetConfiguration().dspBufferSize, 1024);
}

TEST(AudioSettingsTest, DeviceOpensWithoutASoundCard) {
    AudioSettings::UseManualDevice(false);
    AudioMixer* mixer = AudioSettings::mixer();
    ASSERT_NE(mixer, nullptr);
    EXPECT_FALSE(AudioSettings::usingManualDevice());
    // Both rate and buffer size change here, and the mixer must follow the new rate.
    ASSERT_TRUE(AudioSettings::Reset({44100, 512}));
    EXPECT_EQ(AudioSettings::outputSampleRate(), 44100);
    EXPECT_EQ(AudioSettings::mixer()->rate(), 44100);
}

} // namespace
} // namespace Engine
