#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace Engine {

// An audio track of a video file.
struct VideoAudioTrack {
    int channels = 0;
    int sampleRate = 0;
};

// What probing a video file found.
struct VideoInfo {
    int width = 0;
    int height = 0;
    double frameRate = 0;   // the video stream's nominal rate, frames per second
    int64_t frameCount = 0; // the video stream's frames
    std::vector<VideoAudioTrack> audioTracks;
    double length() const { return frameRate > 0 ? static_cast<double>(frameCount) / frameRate : 0; }
};

// Why a video file cannot be opened or decoded.
class VideoDecodeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads one video file with FFmpeg: its first video stream as RGBA pictures (converted with libswscale) and its audio
// tracks as float samples (converted with libswresample). Only local files are opened, and only Matroska/WebM and
// MP4/QuickTime containers, so a crafted file cannot make FFmpeg read URLs or other files; pictures above
// 4096 x 4096 are refused. Frame i is the picture at i / frameRate seconds from the stream's first frame.
//
// One decoder serves one thread at a time; it touches no engine object, so it may live on any thread.
class VideoDecoder {
public:
    static constexpr int kMaxSize = 4096;

    // Opens the file and its video decoder; throws VideoDecodeError with the reason. With countFrames, a file whose
    // container does not give the frame count is read through once to count the video packets.
    explicit VideoDecoder(const std::filesystem::path& file, bool countFrames = true);
    ~VideoDecoder();
    VideoDecoder(const VideoDecoder&) = delete;
    VideoDecoder& operator=(const VideoDecoder&) = delete;

    // Opens the file, reads what it holds and closes it again; throws VideoDecodeError.
    static VideoInfo Probe(const std::filesystem::path& file);

    const VideoInfo& info() const { return _info; }

    // Decodes frame `index` into rgba (width x height x 4 bytes, the top row first); without `convert` the picture
    // is decoded but not converted (a frame to be dropped). Reading the frame after the last one read goes on from
    // there; any other index seeks from the key frame before it. False past the last frame; throws
    // VideoDecodeError when the data cannot be decoded.
    bool Read(int64_t index, std::vector<uint8_t>& rgba, bool convert = true);
    // The index the next sequential Read would give.
    int64_t nextIndex() const { return _next; }

    // Decoded sound of a whole audio track, interleaved float samples.
    struct Audio {
        int channels = 0;
        int frequency = 0;
        std::vector<float> samples;
    };
    // Decodes the whole audio track (0 the first) at `rate` samples per second, keeping its channels (at most 2:
    // more are mixed down to stereo). Reading pictures afterwards starts again from frame 0. Throws
    // VideoDecodeError.
    Audio DecodeAudio(int track, int rate);

private:
    struct State;
    std::unique_ptr<State> _state;
    VideoInfo _info;
    int64_t _next = 0;
};

} // namespace Engine
