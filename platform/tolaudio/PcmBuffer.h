#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

namespace TolAudio {

// Interleaved stereo float frames at one rate; immutable once made. The voices that read it count themselves in
// `voiceUses` (raised before a play is queued, lowered by the audio thread when the voice is gone), so that a buffer
// whose handle was released is freed only once no voice can still read it.
struct PcmBuffer {
    std::vector<float> samples;
    int64_t frames = 0;
    int32_t rate = 0;
    std::atomic<int32_t> voiceUses{0};
};

} // namespace TolAudio
