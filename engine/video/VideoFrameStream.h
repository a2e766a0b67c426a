#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace Engine {

class VideoDecoder;

// Decodes a clip's pictures a few frames ahead on a worker thread of its own, for one playing VideoPlayer.
//
// Frames are numbered by a sequence that starts at the frame Start was given and goes on across loop wraps: with N
// frames, sequence s shows frame s mod N (pass s / N). The main thread takes the newest frame that is due; frames it
// has passed are dropped (and the worker skips converting frames that are already late).
class VideoFrameStream {
public:
    struct Frame {
        int64_t sequence = 0;
        int64_t index = 0;
        std::vector<uint8_t> rgba;
    };

    VideoFrameStream(std::unique_ptr<VideoDecoder> decoder, int64_t frameCount, bool looping);
    // Stops the worker and frees the decoder.
    ~VideoFrameStream();
    VideoFrameStream(const VideoFrameStream&) = delete;
    VideoFrameStream& operator=(const VideoFrameStream&) = delete;

    // Drops what was decoded and decodes from frame `index` on (sequence `index`).
    void Start(int64_t index);
    void SetLooping(bool looping);

    // The newest decoded frame whose sequence is at most `due`, dropping those before it; nothing when no new one is
    // ready. With a wait, blocks up to that long for frame `due` itself (or the end of the pictures).
    std::optional<Frame> Take(int64_t due, std::chrono::milliseconds wait = std::chrono::milliseconds(0));
    // Frame `sequence` (or a later one) is decoded and waiting.
    bool HasFrame(int64_t sequence) const;
    // No frame is waiting and none will come until the next Start.
    bool exhausted() const;
    // Why decoding stopped, once it failed; empty until then.
    std::string error() const;

    static constexpr size_t kAhead = 4;

private:
    void Run();

    std::unique_ptr<VideoDecoder> _decoder;
    const int64_t _frameCount;

    mutable std::mutex _mutex;
    std::condition_variable _wake;    // the worker waits for room, a restart or the end
    std::condition_variable _decoded; // the main thread waits for a frame
    std::vector<Frame> _ready;        // in sequence order
    bool _looping = false;
    bool _quit = false;
    bool _ended = false; // no frame comes any more until the next Start
    uint64_t _generation = 0;
    int64_t _next = 0; // the sequence the worker decodes next
    std::string _error;
    std::atomic<int64_t> _due{0};
    std::thread _worker;
};

} // namespace Engine
