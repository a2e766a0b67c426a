/*
 * Runs downloads against local files, so no server is needed. Each test writes a file, starts the
 * download and pumps the main thread until the task completes, because the result is delivered
 * there. One test follows a valid WAV through to the clip's properties, the other checks that
 * failures leave the clip null.
 */
#include "engine/net/AudioClipDownload.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/audio/AudioClip.h"
#include "engine/device/Application.h"
#include "engine/tasks/MainThread.h"

using namespace Engine;
using namespace std::chrono_literals;

namespace {

// Writes the value's bytes in memory order, which matches the little-endian fields of a WAV file
// on a little-endian machine.
template <class T> void Put(std::ofstream& out, T value) {
    out.write(reinterpret_cast<const char*>(&value), sizeof value);
}

// A 16-bit PCM WAV file of `frames` frames of silence.
void WriteWav(const std::filesystem::path& path, int frames, int channels, int rate) {
    std::ofstream out(path, std::ios::binary);
    // Two bytes per sample: 441 stereo frames take 441 * 2 * 2 = 1764 bytes.
    const uint32_t bytes = static_cast<uint32_t>(frames * channels * 2);
    out.write("RIFF", 4);
    // Counts everything after this field: 4 bytes for "WAVE", 24 for the format chunk, 8 for the
    // data chunk's header, then the samples.
    Put<uint32_t>(out, 36 + bytes);
    out.write("WAVEfmt ", 8);
    Put<uint32_t>(out, 16);
    Put<uint16_t>(out, 1);
    Put<uint16_t>(out, static_cast<uint16_t>(channels));
    Put<uint32_t>(out, static_cast<uint32_t>(rate));
    Put<uint32_t>(out, static_cast<uint32_t>(rate * channels * 2));
    Put<uint16_t>(out, static_cast<uint16_t>(channels * 2));
    Put<uint16_t>(out, 16);
    out.write("data", 4);
    Put<uint32_t>(out, bytes);
    for (uint32_t i = 0; i < bytes; ++i) {
        out.put(0);
    }
}

AudioClipDownload Download(const std::string& url) {
    Task<AudioClipDownload> task = DownloadAudioClip(url, AudioType::Wav, 5s);
    const auto end = std::chrono::steady_clock::now() + 5s;
    // Sleeping alone would never finish the task; Pump runs the posted completion. The time limit
    // keeps a lost completion from hanging the test run.
    while (!task.IsCompleted() && std::chrono::steady_clock::now() < end) {
        MainThread::Pump();
        std::this_thread::sleep_for(1ms);
    }
    EXPECT_TRUE(task.IsCompleted());
    return task.Result();
}

class AudioClipDownloadTest : public testing::Test {
protected:
    // The thread running the test must count as the main one, since it does the pumping.
    void SetUp() override { MainThread::SetCurrentAsMain(); }
    std::filesystem::path dir = Application::persistentDataPath();
};

TEST_F(AudioClipDownloadTest, DecodesTheFileIntoAClipNamedAfterIt) {
    WriteWav(dir / "tick.wav", 441, 2, 44100);
    const AudioClipDownload download = Download("file://" + (dir / "tick.wav").string());
    ASSERT_EQ(download.result, WebRequestResult::Success) << download.error;
    ASSERT_NE(download.clip, nullptr);
    EXPECT_EQ(download.clip->name(), "tick");
    EXPECT_EQ(download.clip->samples(), 441);
    EXPECT_EQ(download.clip->channels(), 2);
    EXPECT_EQ(download.clip->frequency(), 44100);
}

TEST_F(AudioClipDownloadTest, FailuresCarryTheRequestsResult) {
    // The temporary stream is closed at the end of this statement, so the bytes are on file before
    // the download opens it.
    std::ofstream(dir / "noise.ogg", std::ios::binary) << "not a sound";
    const AudioClipDownload undecodable = Download("file://" + (dir / "noise.ogg").string());
    EXPECT_EQ(undecodable.result, WebRequestResult::DataProcessingError);
    EXPECT_EQ(undecodable.clip, nullptr);
    EXPECT_FALSE(undecodable.error.empty());
    const AudioClipDownload missing = Download("file://" + (dir / "none.wav").string());
    EXPECT_EQ(missing.result, WebRequestResult::ConnectionError);
    EXPECT_EQ(missing.clip, nullptr);
}

} // namespace
