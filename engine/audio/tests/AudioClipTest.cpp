/*
 * Decodes clips from a fixture file, from bytes in memory and through Resources, and also makes
 * them by hand, then compares what they hand out with known values. Encode turns a generated tone
 * into file bytes with libsndfile, so the decoder is judged against its own input. Comparisons are
 * exact where the format keeps the values exactly and carry a tolerance where it rounds or loses
 * detail.
 */
#include "engine/audio/AudioClip.h"
#include "engine/resources/Resources.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

namespace Engine {
namespace {

const std::filesystem::path kFixtures = std::filesystem::path(ORVANE_TEST_DIR) / "fixtures";

// Writes interleaved samples in the given libsndfile format to a temporary file and returns its bytes.
std::vector<std::byte> Encode(const std::vector<float>& samples, int channels, int rate, int format) {
    // The name depends on format and rate alone, so two processes encoding the same pair at once
    // would share one file.
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("orvane_clip_" + std::to_string(format) + "_" + std::to_string(rate));
    SF_INFO info{};
    info.channels = channels;
    info.samplerate = rate;
    info.format = format;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    // EXPECT rather than ASSERT, because a fatal assertion needs a function that returns void; the
    // null check below does the leaving.
    EXPECT_NE(file, nullptr) << sf_strerror(nullptr);
    if (file == nullptr) {
        return {};
    }
    // libsndfile counts frames here, hence the division by the channel count.
    sf_writef_float(file, samples.data(), static_cast<sf_count_t>(samples.size() / channels));
    // Closing flushes the encoder and completes the header, so it must come before the file is
    // read back.
    sf_close(file);
    std::ifstream in(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::filesystem::remove(path);
    std::vector<std::byte> result(bytes.size());
    std::memcpy(result.data(), bytes.data(), bytes.size());
    return result;
}

TEST(AudioClipTest, DecodesTheWavFixtureToItsSamples) {
    const std::shared_ptr<AudioClip> clip = AudioClip::Load(kFixtures / "stereo16.wav");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->name(), "stereo16");
    EXPECT_EQ(clip->channels(), 2);
    EXPECT_EQ(clip->frequency(), 22050);
    EXPECT_EQ(clip->samples(), 8);
    EXPECT_FLOAT_EQ(clip->length(), 8.0f / 22050.0f);
    EXPECT_EQ(clip->loadState(), AudioDataLoadState::Loaded);
    std::vector<float> data(16);
    ASSERT_TRUE(clip->GetData(data, 0));
    // Left climbs from -16384 in steps of 4096, and right is its bitwise complement: frame 0 holds
    // -16384 and 16383. Dividing a 16-bit value by 32768 is exact in float, so plain equality
    // works.
    for (int i = 0; i < 8; ++i) {
        const int left = 4096 * i - 16384;
        EXPECT_EQ(data[2 * i], static_cast<float>(left) / 32768.0f) << i;
        EXPECT_EQ(data[2 * i + 1], static_cast<float>(-left - 1) / 32768.0f) << i;
    }
}

TEST(AudioClipTest, LoadsThroughResourcesByPath) {
    Resources::SetRoot(kFixtures.string());
    const std::shared_ptr<AudioClip> clip = Resources::Load<AudioClip>("stereo16");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->name(), "stereo16");
    EXPECT_EQ(clip->samples(), 8);
    // The second load must return the same object, not an equal copy.
    EXPECT_EQ(Resources::Load<AudioClip>("stereo16"), clip);
    EXPECT_EQ(Resources::Load<AudioClip>("missing"), nullptr);
}

TEST(AudioClipTest, DecodesLosslessAndLossyFormats) {
    struct Case {
        const char* name;
        int format;
        double tolerance;
    };
    // 24-bit FLAC rounds each sample by less than 1e-6, float WAV keeps it bit for bit, and Vorbis
    // only comes close.
    const Case cases[] = {{"flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_24, 1e-6},
                          {"wav float", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 0.0},
                          {"ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 0.05}};
    std::vector<float> tone(4410);
    for (size_t i = 0; i < tone.size(); ++i) {
        tone[i] = 0.5f * static_cast<float>(std::sin(2.0 * M_PI * 441.0 * static_cast<double>(i) / 44100.0));
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::byte> bytes = Encode(tone, 1, 44100, c.format);
        std::string error;
        const std::shared_ptr<AudioClip> clip = AudioClip::Decode("tone", bytes, &error);
        ASSERT_NE(clip, nullptr) << error;
        EXPECT_EQ(clip->channels(), 1);
        EXPECT_EQ(clip->frequency(), 44100);
        // Only the Vorbis case has a tolerance above 0.01 and may differ in length; the others
        // must return all 4410 frames.
        EXPECT_NEAR(clip->samples(), 4410, c.tolerance > 0.01 ? 1200 : 0);
        std::vector<float> data(static_cast<size_t>(clip->samples()));
        ASSERT_TRUE(clip->GetData(data, 0));
        double worst = 0;
        // The middle of the tone is compared, leaving out the edges, and the upper bound keeps a
        // short decode from being read past its end.
        for (size_t i = 1000; i < std::min<size_t>(data.size(), 3000); ++i) {
            worst = std::max(worst, static_cast<double>(std::fabs(data[i] - tone[i])));
        }
        EXPECT_LE(worst, c.tolerance);
    }
}

TEST(AudioClipTest, UnreadableDataGivesNoClipAndAReason) {
    const std::byte junk[] = {std::byte{1}, std::byte{2}, std::byte{3}, std::byte{4}};
    std::string error;
    EXPECT_EQ(AudioClip::Decode("junk", junk, &error), nullptr);
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(AudioClip::Decode("empty", {}, &error), nullptr);
    EXPECT_EQ(AudioClip::Load(kFixtures / "missing.wav", &error), nullptr);
    // The string still holds an earlier reason, so finding the file name proves that this failure
    // wrote its own.
    EXPECT_NE(error.find("missing.wav"), std::string::npos);
}

TEST(AudioClipTest, GetDataWrapsRoundAndRefusesOffsetsOutside) {
    const std::shared_ptr<AudioClip> clip = AudioClip::Create("made", 4, 1, 8000);
    ASSERT_NE(clip, nullptr);
    const std::vector<float> values = {1, 2, 3, 4};
    ASSERT_TRUE(clip->SetData(values, 0));
    std::vector<float> data(6, -1.0f);
    // Six frames from offset 2 of a four-frame clip read 3, 4 and then start over with 1, 2, 3, 4.
    ASSERT_TRUE(clip->GetData(data, 2));
    EXPECT_EQ(data, (std::vector<float>{3, 4, 1, 2, 3, 4}));
    // Offset 4 equals the length, so it is the first one outside.
    EXPECT_FALSE(clip->GetData(data, 4));
    EXPECT_FALSE(clip->GetData(data, -1));
    EXPECT_EQ(AudioClip::Create("bad", 0, 1, 8000), nullptr);
    EXPECT_EQ(AudioClip::Create("bad", 4, 0, 8000), nullptr);
    EXPECT_EQ(AudioClip::Create("bad", 4, 1, 0), nullptr);
}

TEST(AudioClipTest, PlaybackDataIsStereoAtTheRequestedRate) {
    const std::shared_ptr<AudioClip> clip = AudioClip::Create("mono", 22050, 1, 22050);
    std::vector<float> values(22050, 0.25f);
    clip->SetData(values, 0);
    const auto same = clip->PlaybackData(22050);
    ASSERT_NE(same, nullptr);
    EXPECT_EQ(same->frames, 22050);
    // The mono value appears in both channels at full level.
    EXPECT_EQ(same->samples[0], 0.25f);
    EXPECT_EQ(same->samples[1], 0.25f);
    EXPECT_EQ(clip->PlaybackData(22050), same) << "kept";
    const auto converted = clip->PlaybackData(48000);
    ASSERT_NE(converted, nullptr);
    EXPECT_EQ(converted->frames, 48000);
    // Left sample of frame 24000, the middle of the second, far from the ends where the resampling
    // filter reaches past the sound.
    EXPECT_NEAR(converted->samples[2 * 24000], 0.25f, 1e-4);
}

} // namespace
} // namespace Engine
