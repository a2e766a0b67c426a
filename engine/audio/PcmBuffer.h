#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

namespace Engine {

// Sound as a mixer plays it: interleaved stereo float frames at one rate, immutable once made. The voices that read
// it count themselves in `voiceUses` (raised on the caller's side before a start is queued, lowered by the audio
// thread when the voice lets go), so a buffer is freed only once no voice can still read it. Header-only, so the
// native output library uses it without the engine.
struct PcmBuffer {
    std::vector<float> samples;
    int64_t frames = 0;
    int32_t rate = 0;
    std::atomic<int32_t> voiceUses{0};
};

// Lets go of the held buffers that no voice counts any more (caller side, under the owner's lock).
inline void DropUnusedBuffers(std::vector<std::shared_ptr<PcmBuffer>>& held) {
    std::erase_if(held, [](const std::shared_ptr<PcmBuffer>& buffer) {
        return buffer->voiceUses.load(std::memory_order_acquire) == 0;
    });
}

} // namespace Engine
