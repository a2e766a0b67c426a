#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

namespace Engine {

// A clip's sound as the engine mixer plays it: interleaved stereo float frames at the mixer's rate. Immutable once
// made. Voices count themselves in `voiceUses` (raised on the main thread before a start is queued, lowered by the
// audio thread when the voice lets go), so the mixer frees nothing a voice may still read.
struct AudioSampleData {
    std::vector<float> samples;
    int64_t frames = 0;
    int32_t rate = 0;
    std::atomic<int32_t> voiceUses{0};
};

} // namespace Engine
