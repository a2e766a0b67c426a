/*
 * A worker thread reads pictures from the decoder into a short queue, and the main thread takes
 * from it the one that is due. The mutex guards the queue and the position, while the atomic _due
 * lets the worker see how far playback has got. A restart raises the generation, so a picture read
 * for the old position is thrown away. _wake tells the worker of room, a restart or quitting;
 * _decoded tells a blocked Take that something changed.
 */
#include "engine/video/VideoFrameStream.h"

#include <exception>

#include "engine/video/VideoDecoder.h"

namespace Engine {

VideoFrameStream::VideoFrameStream(std::unique_ptr<VideoDecoder> decoder, int64_t frameCount, bool looping)
    : _decoder(std::move(decoder)), _frameCount(frameCount), _looping(looping), _ended(frameCount <= 0) {
    // With no frames _ended is already true, so the worker sleeps and never reaches the modulo by
    // _frameCount.
    _worker = std::thread([this] { Run(); });
}

VideoFrameStream::~VideoFrameStream() {
    {
        // Set under the lock so the worker cannot miss it between testing its condition and going
        // to sleep; the join then waits out a Read in progress.
        std::lock_guard lock(_mutex);
        _quit = true;
    }
    _wake.notify_all();
    _worker.join();
}

void VideoFrameStream::Start(int64_t index) {
    {
        std::lock_guard lock(_mutex);
        ++_generation;
        _ready.clear();
        _next = index;
        _ended = _frameCount <= 0;
        _error.clear();
        _due.store(index);
    }
    _wake.notify_all();
}

void VideoFrameStream::SetLooping(bool looping) {
    {
        std::lock_guard lock(_mutex);
        _looping = looping;
    }
    _wake.notify_all();
}

bool VideoFrameStream::HasFrame(int64_t sequence) const {
    std::lock_guard lock(_mutex);
    return !_ready.empty() && _ready.back().sequence >= sequence;
}

bool VideoFrameStream::exhausted() const {
    std::lock_guard lock(_mutex);
    return _ended && _ready.empty();
}

std::string VideoFrameStream::error() const {
    std::lock_guard lock(_mutex);
    return _error;
}

std::optional<VideoFrameStream::Frame> VideoFrameStream::Take(int64_t due, std::chrono::milliseconds wait) {
    _due.store(due);
    const auto deadline = std::chrono::steady_clock::now() + wait;
    std::optional<Frame> best;
    std::unique_lock lock(_mutex);
    for (;;) {
        size_t taken = 0;
        while (taken < _ready.size() && _ready[taken].sequence <= due) {
            ++taken;
        }
        if (taken > 0) {
            // With 5, 6 and 7 queued and due 6, two are taken: 6 is returned, 5 is dropped and 7
            // stays.
            best = std::move(_ready[taken - 1]);
            _ready.erase(_ready.begin(), _ready.begin() + static_cast<std::ptrdiff_t>(taken));
            _wake.notify_all();
        }
        // Done once frame `due` is here, or a later one is (`due` itself was skipped), or nothing more comes.
        if (wait.count() <= 0 || (best && best->sequence == due) || !_ready.empty() || _ended) {
            return best;
        }
        if (_decoded.wait_until(lock, deadline) == std::cv_status::timeout &&
            std::chrono::steady_clock::now() >= deadline) {
            // One more pass picks up a frame that arrived right at the deadline, then returns what
            // there is.
            wait = std::chrono::milliseconds(0);
        }
    }
}

void VideoFrameStream::Run() {
    std::vector<uint8_t> rgba;
    std::unique_lock lock(_mutex);
    for (;;) {
        _wake.wait(lock, [this] { return _quit || (!_ended && _ready.size() < kAhead); });
        if (_quit) {
            return;
        }
        const uint64_t generation = _generation;
        const int64_t sequence = _next;
        const bool looping = _looping;
        if (!looping && sequence >= _frameCount) {
            _ended = true;
            _decoded.notify_all();
            continue;
        }
        const int64_t index = sequence % _frameCount;
        // A frame the main thread has already passed is decoded (the next ones depend on it) but not converted.
        const bool convert = sequence >= _due.load();
        // Read runs unlocked so that Take and Start need not wait for it.
        lock.unlock();
        bool read = false;
        std::string failure;
        try {
            read = _decoder->Read(index, rgba, convert);
        } catch (const std::exception& e) {
            failure = e.what();
        }
        lock.lock();
        if (generation != _generation) {
            continue; // started again meanwhile: this picture belongs to the old position
        }
        if (!failure.empty()) {
            _error = failure;
            _ended = true;
        } else if (!read) {
            // The file holds fewer pictures than it said: a looping clip wraps early, else the pictures end.
            if (looping && index > 0) {
                // With 50 frames, a read that comes up empty at sequence 48 goes on at (48 / 50 +
                // 1) * 50 = 50, which is frame 0. Index 0 does not wrap, or a file without
                // pictures would loop here forever.
                _next = (sequence / _frameCount + 1) * _frameCount;
                continue;
            }
            _ended = true;
        } else {
            if (convert) {
                _ready.push_back(Frame{sequence, index, std::move(rgba)});
                rgba = {};
            }
            _next = sequence + 1;
        }
        _decoded.notify_all();
    }
}

} // namespace Engine
