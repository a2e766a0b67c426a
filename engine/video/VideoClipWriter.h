#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <vector>

namespace Engine {

// Writes a WebM clip: VP8 pictures and an optional Vorbis sound track, encoded with libavcodec on one thread with
// FFmpeg's bit-exact flags and a fixed colour conversion, so the same pictures and sound always make the same bytes
// (the content tools remake their clips byte for byte). Pictures go in one at a time as RGBA, the top row first;
// the sound goes in whole before the first picture.
class VideoClipWriter {
public:
    struct Settings {
        int width = 1280; // even
        int height = 720; // even
        int frameRate = 30;
        int bitRate = 800'000;    // target bits per second of the pictures
        int keyFrameInterval = 0; // frames between key frames; 0: one key frame per second
        int audioChannels = 0;    // 0: no sound track; 1 or 2
        int audioSampleRate = 48000;
        float audioQuality = 3.0f; // Vorbis quality, -1 to 10
    };

    // Opens the file for writing; throws std::runtime_error with the reason.
    VideoClipWriter(const std::filesystem::path& file, const Settings& settings);
    // Finishes the file when Finish was not called (errors are then lost).
    ~VideoClipWriter();
    VideoClipWriter(const VideoClipWriter&) = delete;
    VideoClipWriter& operator=(const VideoClipWriter&) = delete;

    // The whole sound track, interleaved float samples at the settings' rate and channels; before the first picture.
    void SetAudio(std::vector<float> samples);
    // Appends a picture of width x height x 4 bytes.
    void WriteFrame(std::span<const uint8_t> rgba);
    // Writes the rest of the sound and the end of the file; throws std::runtime_error.
    void Finish();

    int framesWritten() const;

private:
    struct State;
    std::unique_ptr<State> _state;
};

} // namespace Engine
