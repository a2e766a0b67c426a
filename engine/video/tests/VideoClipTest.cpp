/*
 * Checks that a video file is probed, loaded by path and decoded correctly, and that bad files are
 * refused. SetUp writes a fresh Colours.webm for the running test. Its pictures have known colours
 * by frame index, so a decoded frame can be told by its mean colour. Two ways of failing are
 * covered: a clip made with FromFile carries its error and reports isValid() false, while the
 * decoder throws VideoDecodeError.
 */
#include "engine/video/VideoClip.h"

#include <gtest/gtest.h>

#include <fstream>
#include <vector>

#include "engine/resources/Resources.h"
#include "engine/testing/EngineFixture.h"
#include "engine/video/VideoDecoder.h"
#include "engine/video/tests/TestClip.h"

namespace Engine {
namespace {

using Testing::TestClip;

class VideoClipTest : public Testing::EngineFixture {
protected:
    void SetUp() override {
        // Named after the running test, so two tests do not write over each other's files.
        folder = TestClip::Folder(::testing::UnitTest::GetInstance()->current_test_info()->name());
        file = folder / "Clips" / "Colours.webm";
        std::filesystem::create_directories(file.parent_path());
        TestClip::Write(file);
    }

    std::filesystem::path folder;
    std::filesystem::path file;
};

TEST_F(VideoClipTest, ProbesSizeRateFramesLengthAndAudioTracks) {
    auto clip = VideoClip::FromFile(file);
    ASSERT_TRUE(clip->isValid()) << clip->error();
    EXPECT_EQ(clip->name(), "Colours");
    EXPECT_EQ(clip->width(), 64);
    EXPECT_EQ(clip->height(), 64);
    EXPECT_DOUBLE_EQ(clip->frameRate(), 25.0);
    EXPECT_EQ(clip->frameCount(), 50);
    EXPECT_DOUBLE_EQ(clip->length(), 2.0);
    ASSERT_EQ(clip->audioTrackCount(), 1);
    EXPECT_EQ(clip->GetAudioChannelCount(0), 1);
    EXPECT_EQ(clip->GetAudioSampleRate(0), 48000);
    // Track 0 is the only one, so index 1 is out of range and must give 0 channels instead of
    // failing.
    EXPECT_EQ(clip->GetAudioChannelCount(1), 0);
}

TEST_F(VideoClipTest, ResourcesLoadClipsByPathAndGiveNoneForBadFiles) {
    std::ofstream(folder / "Clips" / "Broken.webm") << "not a video";
    Resources::SetRoot(folder.string());
    auto clip = Resources::Load<VideoClip>("Clips/Colours");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->frameCount(), 50);
    // A second load of the same path must give the same object, not a second probe's result.
    EXPECT_EQ(Resources::Load<VideoClip>("Clips/Colours"), clip);
    EXPECT_EQ(Resources::Load<VideoClip>("Clips/Broken"), nullptr);
    EXPECT_TRUE(log.ContainsError("Clips/Broken"));
    EXPECT_EQ(Resources::Load<VideoClip>("Clips/Missing"), nullptr);
}

TEST_F(VideoClipTest, FramesReadInAnyOrderHaveTheirColours) {
    VideoDecoder decoder(file);
    std::vector<uint8_t> rgba;
    // Forward, backward, across key frames (every 10th frame) and back to the start.
    for (int64_t index : {0, 1, 2, 17, 5, 49, 10, 9, 30, 31, 29, 0, 48}) {
        SCOPED_TRACE(index);
        ASSERT_TRUE(decoder.Read(index, rgba));
        ASSERT_EQ(rgba.size(), 64u * 64u * 4u);
        const auto mean = TestClip::Mean(rgba);
        const auto want = TestClip::Colour(index);
        // Colour may be off by up to 4 levels of 255, but alpha must be exactly 255.
        for (int c = 0; c < 3; ++c) {
            EXPECT_NEAR(mean[static_cast<size_t>(c)], want[static_cast<size_t>(c)], 4.0) << "channel " << c;
        }
        EXPECT_EQ(mean[3], 255.0);
        EXPECT_EQ(decoder.nextIndex(), index + 1);
    }
    // The 50 frames have indices 0 to 49, so 50 is the first one past the end; Read reports that
    // by returning false, not by throwing.
    EXPECT_FALSE(decoder.Read(50, rgba));
}

TEST_F(VideoClipTest, SoundTrackDecodesWholeAtTheAskedRate) {
    VideoDecoder decoder(file);
    VideoDecoder::Audio audio = decoder.DecodeAudio(0, 44100);
    EXPECT_EQ(audio.channels, 1);
    EXPECT_EQ(audio.frequency, 44100);
    // Two seconds of mono at 44100 Hz are 88200 samples; 2048 samples of slack is about 46 ms.
    EXPECT_NEAR(static_cast<double>(audio.samples.size()), 2.0 * 44100, 2048);
    double sum = 0;
    for (float s : audio.samples) {
        sum += static_cast<double>(s) * s;
    }
    // The root mean square of a sine of amplitude 0.5 is 0.5 / sqrt(2), about 0.354, so this
    // checks loudness without depending on phase.
    EXPECT_NEAR(std::sqrt(sum / static_cast<double>(audio.samples.size())), 0.5 / std::sqrt(2.0), 0.03);
    // Pictures still read after the sound.
    std::vector<uint8_t> rgba;
    ASSERT_TRUE(decoder.Read(3, rgba));
    EXPECT_EQ(TestClip::FrameOf(rgba), 3);
    EXPECT_THROW(decoder.DecodeAudio(1, 48000), VideoDecodeError);
}

TEST_F(VideoClipTest, RefusesMissingTruncatedForeignAndIndirectFiles) {
    const std::string bytes = TestClip::Bytes(file);
    // Returns the path it wrote, so a case can create its file inside the table. Binary mode keeps
    // the cut video bytes unchanged on any platform.
    auto write = [&](const std::string& name, const std::string& content) {
        std::ofstream(folder / name, std::ios::binary) << content;
        return folder / name;
    };
    const std::string half = bytes.substr(0, bytes.size() / 2);
    const std::string head = bytes.substr(0, 200);
    struct Case {
        std::filesystem::path file;
        const char* reason;
    };
    const Case cases[] = {
        {folder / "missing.webm", "no such file"},
        {write("half.webm", half), "truncated"},
        {write("head.webm", head), ""},
        {write("text.webm", "plain text, not a video"), ""},
        {folder, "not a file"},
        // Playlists and concatenations would make the demuxer read other files or URLs.
        {write("list.webm", "ffconcat version 1.0\nfile '" + file.string() + "'\n"), ""},
        {write("list.m3u8", "#EXTM3U\n#EXTINF:2,\nfile://" + file.string() + "\n"), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.string());
        auto clip = VideoClip::FromFile(c.file);
        EXPECT_FALSE(clip->isValid());
        EXPECT_NE(clip->error().find(c.reason), std::string::npos) << clip->error();
    }
}

TEST_F(VideoClipTest, RefusesPicturesAbove4096) {
    std::ofstream(folder / "wide.webm", std::ios::binary) << TestClip::TooWide(TestClip::Bytes(file));
    // Opening stands outside the try block, so it has to succeed: the size is refused only when a
    // picture is read.
    VideoDecoder decoder(folder / "wide.webm");
    std::vector<uint8_t> rgba;
    try {
        decoder.Read(0, rgba);
        ADD_FAILURE() << "a 5000 pixel wide picture was decoded";
    } catch (const VideoDecodeError& e) {
        EXPECT_NE(std::string(e.what()).find("5000x64 is outside 4096x4096"), std::string::npos) << e.what();
    }
}

} // namespace
} // namespace Engine
